#pragma once
// KORPLOT as a plot program: its flavour, its profile "KOR Zedud/KORPLOT.ini",
// title, About box (also on F1) and menus; without a document only File,
// View and Help are offered.

#include <vector>

#include "platform/ui/about_box.h"
#include "plot_framework/plot_view/plot_commands.h"
#include "plot_framework/program/plot_program.h"

namespace kor {

inline constexpr const char* kKorplotProfileKey = "KORPLOT";
inline constexpr const char* kKorplotTitle = "Zalen S-matrix Output Characteristics Viewer";

platform::ui::AboutBoxInfo KorplotAboutInfo();

// The plot view's commands as KORPLOT's menus show them: its own prompts,
// the list's dialogs, no export to an S-matrix.
std::vector<PlotCommandInfo> KorplotCommandTable();

PlotProgram KorplotProgram();

// The program: the application, the shell, the event loop. The exit code.
int RunKorplot(int argc, char** argv);

}  // namespace kor
