#include "solver/app/window/frame_services.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "foundation/services/solver_services.h"

namespace kor::app {

namespace {

constexpr int kCloseRetryMs = 50;

// A dialog's own event loop runs on the stack of the code that opened it,
// often with the view as its parent: closing the frame inside that loop
// would delete the view (and the dialog) under its feet. So the open
// dialogs and menus are cancelled first, and the frame is closed once every
// nested event loop has returned.
void CloseWhenNoDialogIsOpen(QPointer<QWidget> frame) {
  if (!frame) return;
  if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget()) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
      else if (qobject_cast<QMenu*>(widget))
        widget->close();
    }
    QTimer::singleShot(kCloseRetryMs, frame, [frame] { CloseWhenNoDialogIsOpen(frame); });
    return;
  }
  frame->close();
}

}  // namespace

FrameServices::FrameServices(platform::ui::MainFrame& frame)
    : frame_(frame), panes_([this](int pane, const std::string& text) {
        frame_.SetPaneText(pane, QString::fromStdString(text));
      }) {
  kor::SetMainFrame(this);
  kor::SetMainWindowHandle(this);
}

FrameServices::~FrameServices() {
  kor::SetMainWindowHandle(nullptr);
  kor::SetMainFrame(nullptr);
}

void FrameServices::SetPaneText(int pane, const std::string& text, bool) {
  // The queued apply repaints the panes; a whole-window redraw adds nothing here.
  panes_.Post(pane, text);
}

void FrameServices::PostClose() {
  QPointer<QWidget> frame(&frame_);
  QMetaObject::invokeMethod(
      &frame_, [frame] { CloseWhenNoDialogIsOpen(frame); }, Qt::QueuedConnection);
}

}  // namespace kor::app
