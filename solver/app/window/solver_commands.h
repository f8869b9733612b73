#pragma once
// The solver view's commands in the main frame: menu entries with their
// keys, toolbar buttons with their tooltips, each sent to the active view,
// and their enabled and check states kept by the update rules (refreshed
// as the frame idles, and before a menu opens).

#include <QAction>
#include <QTimer>
#include <map>
#include <vector>

#include "platform/ui/main_frame.h"
#include "solver/app/view_command_rules.h"
#include "solver/app/window/solver_view.h"

namespace kor::app {

class SolverCommands {
 public:
  // Adds the menus and buttons to frame, which outlives this object.
  explicit SolverCommands(platform::ui::MainFrame& frame);

  // The view of the active child window, or null.
  SolverView* ActiveView() const;
  // Applies the update rules now.
  void Update();

  QAction* action(ViewCommand command) const { return actions_.at(command); }

 private:
  // The toolbar's buttons with their short labels.
  void BuildToolBar();
  QAction* Add(QMenu* menu, ViewCommand command, const char* text, const QKeySequence& key,
               const char* tooltip, void (SolverView::*handler)());
  void Connect(QAction* action, ViewCommand command, void (SolverView::*handler)());

  platform::ui::MainFrame& frame_;
  std::map<ViewCommand, QAction*> actions_;
  // Run, Viewer, Config and Sound: shown only while a document is open.
  std::vector<QMenu*> documentMenus_;
  QTimer idle_;
};

}  // namespace kor::app
