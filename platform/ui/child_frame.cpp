#include "platform/ui/child_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

namespace platform::ui {

ChildFrame::ChildFrame(Document& document, QWidget* view) : document_(document) {
  setWidget(view);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(document.Title());
  // The programs give Ctrl+F4 and the other keys their own commands; the
  // window menu's shortcuts would take them first.
  if (QMenu* menu = systemMenu())
    for (QAction* action : menu->actions()) action->setShortcuts({});
}

ChildFrame::~ChildFrame() {
  if (endHandler_) endHandler_(this);
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  if (!document_.CanCloseFrame(this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace platform::ui
