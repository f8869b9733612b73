#pragma once
// The file dialogs of the deviation dialogs, replaceable so that tests can
// answer them.

#include <QString>
#include <functional>

class QWidget;

namespace kor {

struct FileRequest {
  bool save = false;
  QString title;
  QString initialName;  // the pattern, such as "*.dat", after a folder or not
  QString filter;       // a description
};

// Returns the chosen name, or an empty text when cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;
// Shows an engine's error text.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

// Where a file dialog starts: the initial name's folder (empty: the
// process's), and the filter of its pattern after the description.
struct FileDialogStart {
  QString folder;
  QString filter;
};
FileDialogStart StartOf(const FileRequest& request);

// QFileDialog in the initial name's folder, showing the files that match
// its pattern.
QString ChooseFileWithDialog(QWidget* parent, const FileRequest& request);
// A warning message box.
void ReportErrorInMessageBox(QWidget* parent, const QString& text);

}  // namespace kor
