#include "plot_framework/dialogs/file_request.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kor {

FileDialogStart StartOf(const FileRequest& request) {
  // The description alone would match nothing here: the pattern of the
  // initial name goes with it; a folder in a filter would match nothing.
  const qsizetype slash = request.initialName.lastIndexOf('/');
  FileDialogStart start;
  if (slash >= 0) start.folder = request.initialName.left(slash == 0 ? 1 : slash);
  start.filter = request.filter + " (" + request.initialName.mid(slash + 1) + ")";
  return start;
}

QString ChooseFileWithDialog(QWidget* parent, const FileRequest& request) {
  const FileDialogStart start = StartOf(request);
  return request.save
             ? QFileDialog::getSaveFileName(parent, request.title, start.folder, start.filter)
             : QFileDialog::getOpenFileName(parent, request.title, start.folder, start.filter);
}

void ReportErrorInMessageBox(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QString(), text);
}

}  // namespace kor
