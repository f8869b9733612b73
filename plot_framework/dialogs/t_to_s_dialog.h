#pragma once
// The export dialog ("Time signal export to S-matrix", 132): up to 20 signal
// files with their export checks and X values, the S-matrix file, the time
// window and the status of the last export step. "Export to S" and OK export
// the checked rows; OK closes afterwards, after showing a failure.

#include <QDialog>
#include <array>

#include "platform/ui/dialog_controls.h"
#include "plot_framework/dialogs/file_request.h"
#include "plot_framework/dialogs/logic/t_to_s_export.h"

class QCheckBox;
class QLineEdit;

namespace kor {

class CDialogTtoS : public QDialog {
 public:
  // record as prepared by PrepareTtoSNames.
  explicit CDialogTtoS(const TtoSRecord& record, QWidget* parent = nullptr);

  const TtoSRecord& Record() const { return record_; }
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
  void SetQuestion(YesNoQuestion ask) { ask_ = std::move(ask); }

  void OnChangeSFile();
  void OnDeleteSFile();
  void OnFillX();
  // True when every checked row was exported.
  bool OnExport();
  void OnAddSignal();
  void accept() override;

 private:
  bool ReadControls();
  void RefreshControls();
  std::string DocumentFolder() const;

  TtoSRecord record_;
  FileChooser chooseFile_ = ChooseFileWithDialog;
  ErrorReporter reportError_ = ReportErrorInMessageBox;
  YesNoQuestion ask_ = AskYesNoInMessageBox;
  std::array<QCheckBox*, kExportRows> exportFlags_{};
  std::array<QLineEdit*, kExportRows> signalFiles_{};
  std::array<QLineEdit*, kExportRows> xValues_{};
  QLineEdit* sMatrixName_;
  QLineEdit* tmax_;
  QLineEdit* tmin_;
  QLineEdit* timeUnit_;
  QLineEdit* xmin_;
  QLineEdit* dx_;
  QLineEdit* status_;
};

// Prepares the names of record and runs the dialog; record then holds what
// the dialog ended with.
void RunTtoSDialog(QWidget* parent, TtoSRecord& record);

}  // namespace kor
