/*
 * Closes a window from a queued call, but only once no nested event loop, modal widget or popup
 * remains, rejecting dialogs and closing menus on each try.
 */
#include "platform/ui/close_after_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace platform::ui {

namespace {

constexpr int kCloseRetryMs = 50;

void CloseWhenNoDialogIsOpen(QPointer<QWidget> window) {
  if (!window) return;
  // A loop level above 1 means a dialog's or menu's own loop is still running on the stack.
  if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget()) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
      else if (qobject_cast<QMenu*>(widget))
        widget->close();
    }
    // The timer's context is window, so the retry is dropped if the window is deleted first.
    QTimer::singleShot(kCloseRetryMs, window, [window] { CloseWhenNoDialogIsOpen(window); });
    return;
  }
  window->close();
}

}  // namespace

void PostCloseAfterDialogs(QWidget& window) {
  // The QPointer becomes null if the window is deleted before the queued call runs.
  QPointer<QWidget> target(&window);
  QMetaObject::invokeMethod(
      &window, [target] { CloseWhenNoDialogIsOpen(target); }, Qt::QueuedConnection);
}

}  // namespace platform::ui
