#pragma once
// The plot view's dialogs in KORLOBE: Characteristics (then "Add" when it
// was pressed), Viewport (and the command a button of it asked for, then
// Viewport again), the graph styles and the export to an S-matrix. Each
// fills its record from the view and its document and applies what OK
// leaves.

#include <vector>

#include "plot_framework/plot_view/plot_commands.h"
#include "plot_framework/plot_view/plot_view.h"

namespace kor {

void RunKorlobeDialog(PlotView& view, PlotCommand dialog);

// The view's commands with KORLOBE's dialogs in their menu places:
// Characteristics first in Edit, Viewport first in View, Graphics after
// Point in Config > Color; To S-matrix has its key only.
std::vector<PlotCommandInfo> KorlobeMenuCommands();

}  // namespace kor
