#pragma once
// Whether a window program can open its display, asked before the toolkit
// starts: the toolkit ends the process (abort, core dump) when its platform
// cannot connect, as after a closed desktop, tmux or screen session or
// `ssh -X` session whose DISPLAY stayed set, or with WAYLAND_DISPLAY alone
// (windows are shown through X only in this build).

#include <string>

namespace platform {

// Empty when the window platform the environment chooses (QT_QPA_PLATFORM,
// else X) can start; otherwise why not, for a console line: "cannot open
// display :987", "DISPLAY is not set". Platforms other than X and Wayland
// (offscreen, VNC, ...) are left to the toolkit. Connects to the X server
// once and disconnects.
std::string WindowDisplayProblem();

}  // namespace platform
