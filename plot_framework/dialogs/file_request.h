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
  QString initialName;  // carries the pattern, such as "*.dat"
  QString filter;       // a description
};

// Returns the chosen name, or an empty text when cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;
// Shows an engine's error text.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

// QFileDialog, showing the files that match the initial name's pattern.
QString ChooseFileWithDialog(QWidget* parent, const FileRequest& request);
// A warning message box.
void ReportErrorInMessageBox(QWidget* parent, const QString& text);

}  // namespace kor
