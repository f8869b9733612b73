#pragma once
// The plot view's dialogs in KORLOBE: Characteristics with the deviation
// tools, Viewport in the pattern form (it opens again after the command a
// button of it asked for), the graph styles and the export to an S-matrix.

#include <vector>

#include "plot_framework/plot_view/plot_commands.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

DialogFlavour KorlobeDialogFlavour();

// The view's commands with KORLOBE's dialogs in their menu places:
// Characteristics first in Edit, Viewport first in View, Graphics after
// Point in Config > Color; To S-matrix has its key only.
std::vector<PlotCommandInfo> KorlobeMenuCommands();

}  // namespace kor
