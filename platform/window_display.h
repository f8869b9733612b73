#pragma once
// Whether a window program can open its display, asked before the toolkit
// starts: the toolkit ends the process (abort, core dump) when its platform
// cannot connect, as after a closed desktop, tmux or screen session or
// `ssh -X` session whose DISPLAY stayed set, or with WAYLAND_DISPLAY alone
// (windows are shown through X only in this build). The check asks what
// the toolkit will use: the environment and the toolkit's own options.

#include <chrono>
#include <string>
#include <vector>

#include "platform/x_display_check.h"

namespace platform {

// How long the check waits for the X server to answer.
inline constexpr std::chrono::milliseconds kDisplayAnswerLimit{5000};

// toolkitArguments: the words the toolkit gets after the program's name.
// Its "-platform NAME" wins over QT_QPA_PLATFORM, its "-display NAME" over
// DISPLAY (X only); also written with "--", the last one given counts.
// problem is empty when the window platform chosen (else X) can start;
// otherwise why not, for a console line: "cannot open display :987",
// "DISPLAY is not set", ":5: the display does not answer". Platforms
// other than X and Wayland (offscreen, VNC, ...) are left to the toolkit.
// Connects to the X server once, waiting at most limit for it, and holds a
// good connection until LetGoOfDisplayCheck (x_display_check.h).
DisplayCheck CheckWindowDisplay(const std::vector<std::string>& toolkitArguments,
                                std::chrono::milliseconds limit = kDisplayAnswerLimit);

// Why the toolkit's own start failed on the platform the same words choose,
// for the one line said instead of its abort: "cannot open display :5".
std::string UnopenedDisplayProblem(const std::vector<std::string>& toolkitArguments);

}  // namespace platform
