#pragma once
// Dialog 139, "Calculate deviation directional pattern": the pattern of an
// emitter file at the angles of a required pattern (.opt), written beside
// the required amplitudes into a deviation file (.dev). Closes only when the
// file was written.

#include <QDialog>

#include "graph_viewer/deviation_tools.h"
#include "plot_framework/dialogs/file_request.h"

class QLineEdit;

namespace kor {

class CDeviatDirPat : public QDialog {
 public:
  explicit CDeviatDirPat(QWidget* parent = nullptr);

  void SetNames(const DeviationPatternInputs& names);
  const DeviationPatternInputs& Names() const { return names_; }

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

  // Reads the controls and writes the deviation file; a failure shows its text.
  bool Calculate();
  void accept() override;

 private:
  void ChangeEmitterFile();
  void ChangeRequiredPattern();
  void ChangeDeviationFile();
  void ReadControls();
  void RefreshControls();

  DeviationPatternInputs names_;
  FileChooser chooseFile_ = ChooseFileWithDialog;
  ErrorReporter reportError_ = ReportErrorInMessageBox;
  QLineEdit* deviationFile_;
  QLineEdit* emitterFile_;
  QLineEdit* requiredPattern_;
};

}  // namespace kor
