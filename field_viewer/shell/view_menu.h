#pragma once
// The field view's commands in the main window: the View menu with its
// popups and keys (the keypad chords also as X sends them), the toolbar
// buttons, and their check marks and greying, each following the view of
// the active child window.

#include <QKeySequence>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "field_viewer/shell/keypad_chords.h"
#include "platform/ui/main_frame.h"

namespace kor {

class COrnavuView;

// The shortcut of a key text of the command table.
QKeySequence KeyOfText(const std::string& keyText);

class ViewMenu {
 public:
  // Adds the menu and the buttons to frame (the frame keeps the actions);
  // the buttons go before barBefore (null: at the end).
  ViewMenu(platform::ui::MainFrame& frame, QAction* barBefore);
  // The actions stay with the frame but no longer reach this object.
  ~ViewMenu();
  ViewMenu(const ViewMenu&) = delete;
  ViewMenu& operator=(const ViewMenu&) = delete;
  // The check marks and greying of the active view (all greyed without one).
  void UpdateStates();
  QAction* action(int id) const;

 private:
  COrnavuView* ActiveView() const;

  platform::ui::MainFrame& frame_;
  std::map<int, QAction*> actions_;
  std::vector<QMetaObject::Connection> connections_;
  std::unique_ptr<KeypadChordFilter> keypad_;
};

}  // namespace kor
