/*
 * Gives a main frame its shared commands: the About action gets its text, an icon and a modal
 * About box, and the toolbar gets Open, a separator and About. FileActionAfterClose finds the File
 * menu entry that follows Close.
 */
#include "platform/ui/viewer_commands.h"

#include <QStyle>

namespace platform::ui {

void InstallAboutAndToolBar(MainFrame& frame, const QString& aboutText, AboutBoxInfo info) {
  const MainFrame::Actions& actions = frame.actions();
  actions.about->setText(aboutText);
  actions.about->setIcon(frame.style()->standardIcon(QStyle::SP_MessageBoxInformation));
  QObject::connect(actions.about, &QAction::triggered, &frame, [&frame, info] {
    AboutBox box(info, &frame);
    box.exec();
  });
  actions.fileOpen->setIcon(frame.style()->standardIcon(QStyle::SP_DialogOpenButton));
  frame.toolBar()->addAction(actions.fileOpen);
  frame.toolBar()->addSeparator();
  frame.toolBar()->addAction(actions.about);
}

QAction* FileActionAfterClose(const MainFrame& frame) {
  const QList<QAction*> fileActions = frame.fileMenu()->actions();
  const qsizetype close = fileActions.indexOf(frame.actions().fileClose);
  // Null when Close is not in the menu or is its last entry.
  return close >= 0 && close + 1 < fileActions.size() ? fileActions[close + 1] : nullptr;
}

}  // namespace platform::ui
