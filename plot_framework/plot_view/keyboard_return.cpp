#include "plot_framework/plot_view/keyboard_return.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenuBar>

namespace kor {

namespace {
// Menus open one from another at most this deep.
constexpr int kMenuDepth = 16;
}  // namespace

KeyboardReturn::KeyboardReturn() : window_(QApplication::activeWindow()) {
  // A menu bar in Alt navigation (its menu open, or closed by Escape)
  // holds the keyboard for the widget it took it from. A wait window takes
  // the keyboard from the bar, which then forgets that widget: the bar
  // keeps it, and every key after the wait is lost. The navigation ends
  // here, as a wait window would end it, while the bar still holds the
  // keyboard and so gives it back.
  auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
  if (bar && bar->window() == window_) {
    // Its menus first (a submenu before the menu it opens from): the bar
    // ends no navigation while one is open.
    for (int open = 0; open < kMenuDepth && QApplication::activePopupWidget(); ++open)
      QApplication::activePopupWidget()->close();
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(bar, &out);
  }
  focus_ = QApplication::focusWidget();
}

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
