#pragma once
// The window that the keys reach is the active one. Without a window
// manager the X server can give the keyboard to a window while the toolkit
// counts none as active: a focus given to a window that a modal dialog
// blocks (a wait window, say) is passed on to the dialog by the toolkit,
// the server keeps it where it was, and when the dialog closes no focus
// event comes. The keys then reach the window, but its shortcuts (the menu
// bar's Alt+F among them) never fire. Such a window becomes the active one
// at its first key, before the shortcuts are looked up. Installed on the
// application; it only watches.

#include <QObject>

namespace platform::ui {

class KeysActivateTheirWindow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform::ui
