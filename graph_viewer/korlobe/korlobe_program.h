#pragma once
// KORLOBE as a plot program: its flavour, its profile "KOR Zedud/KORLOBE.ini",
// title, About box and menus, and the progress display while a view reloads.

#include <functional>
#include <memory>

#include "graph_viewer/korlobe/progress_reload_waiter.h"
#include "platform/ui/about_box.h"
#include "plot_framework/program/plot_program.h"

namespace kor {

inline constexpr const char* kKorlobeProfileKey = "KORLOBE";
inline constexpr const char* kKorlobeTitle = "Zalen Directional Pattern Viewer";

platform::ui::AboutBoxInfo KorlobeAboutInfo();

// makeWaiter gives each view the way it waits for its reloads.
PlotProgram KorlobeProgram(
    std::function<std::unique_ptr<ReloadWaiter>()> makeWaiter = MakeProgressReloadWaiter);

// The program: the application, the shell, the event loop. The exit code.
int RunKorlobe(int argc, char** argv);

}  // namespace kor
