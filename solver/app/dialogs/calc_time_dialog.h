#pragma once
// Dialog 170 "Calculation time": the calculation-time report of a timing
// log in a read-only fixed-width text, with "Refresh" (the numbers of a
// running calculation move on) and "Export to TXT...".

#include <QDialog>
#include <functional>

#include "solver/app/dialogs/output_format_dialog.h"
#include "solver/app/time_report/time_report.h"

class QPlainTextEdit;
class QPushButton;

namespace kor::app {

// Asks for the export file, starting at initialName; empty when cancelled.
using ReportFileChooser = std::function<QString(QWidget* parent, const QString& initialName)>;
// The save dialog: "txt" added to a name without extension, overwrite asked.
QString ChooseReportFile(QWidget* parent, const QString& initialName);

class CKorDialogCalcTime : public QDialog {
 public:
  explicit CKorDialogCalcTime(QWidget* parent = nullptr);

  // The log (borrowed, outlives the dialog; null: "No data").
  void SetLog(kor::core::CalcTimeLog* log) { log_ = log; }
  // Where the clock and the machine come from; tests give fixed ones.
  void SetReportInputs(std::function<ReportInputs()> inputs) { inputs_ = std::move(inputs); }
  void SetFileChooser(ReportFileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetMessage(MessageFunction message) { message_ = std::move(message); }

  void Fill();      // also "Refresh"
  void OnExport();  // "Export to TXT..."
  QString ReportText() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  kor::core::CalcTimeLog* log_ = nullptr;
  std::function<ReportInputs()> inputs_ = CurrentReportInputs;
  ReportFileChooser chooseFile_ = ChooseReportFile;
  MessageFunction message_;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace kor::app
