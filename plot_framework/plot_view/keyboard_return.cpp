#include "plot_framework/plot_view/keyboard_return.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenuBar>

namespace kor {

KeyboardReturn::KeyboardReturn()
    : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

KeyboardReturn::~KeyboardReturn() {
  // Another program took the keyboard before the wait, or the window went.
  if (!window_ || !window_->isVisible() || window_->isMinimized()) return;
  // A menu or another dialog over the window holds the keyboard as it should.
  if (QApplication::activePopupWidget()) return;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) return;
  // A menu bar ends its Alt navigation, and a wait for the Alt release,
  // at a focus change: the keys after the wait are the window's again.
  for (QMenuBar* bar : window_->findChildren<QMenuBar*>()) {
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(bar, &out);
  }
  window_->activateWindow();
  if (focus_ && focus_->window() == window_ && focus_->isVisible())
    focus_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace kor
