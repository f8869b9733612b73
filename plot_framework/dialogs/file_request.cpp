#include "plot_framework/dialogs/file_request.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kor {

QString ChooseFileWithDialog(QWidget* parent, const FileRequest& request) {
  // The description alone would match nothing here: the pattern of the
  // initial name goes with it.
  const QString filter = request.filter + " (" + request.initialName + ")";
  return request.save ? QFileDialog::getSaveFileName(parent, request.title, QString(), filter)
                      : QFileDialog::getOpenFileName(parent, request.title, QString(), filter);
}

void ReportErrorInMessageBox(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QString(), text);
}

}  // namespace kor
