#include "platform/ui/keys_activate_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform::ui {

bool KeysActivateTheirWindow::eventFilter(QObject* watched, QEvent* event) {
  // The focus widget is offered each key press as a possible override
  // before the shortcuts are looked up, and only the active window's fire.
  if (event->type() != QEvent::ShortcutOverride || QApplication::activeWindow()) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !widget->isVisible()) return false;
  QWidget* window = widget->window();
  // A menu holds the keys itself; a window under a modal dialog gets none.
  if (QApplication::activePopupWidget()) return false;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return false;
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
  return false;
}

}  // namespace platform::ui
