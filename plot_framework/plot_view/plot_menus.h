#pragma once
// The plot view's commands in a graph viewer's menus: File gets Save, Save
// As and the printing after Close; Edit (before View), View with its Zoom
// and Translate submenus, and Config (with Color) get the rest in table
// order. Each item acts on the active view; Auto X and Auto Y show its
// flags.

#include <functional>
#include <vector>

#include "platform/ui/main_frame.h"
#include "plot_framework/plot_view/plot_commands.h"

namespace kor {

class PlotView;

// activeView gives the view of the active child window, or null.
void AddPlotCommandMenus(platform::ui::MainFrame& frame, const std::vector<PlotCommandInfo>& table,
                         std::function<PlotView*()> activeView);

}  // namespace kor
