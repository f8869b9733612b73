/*
 * Shows a timing log as a fixed-width text report and writes the same report to a text file. Fill
 * rebuilds the whole text from the log and the report inputs each time the dialog is shown or
 * Refresh is pressed. OnExport builds the report again instead of copying the edit, so the file
 * keeps the report's own line ends. The clock, the file chooser and the message are held as
 * replaceable functions, with the platform's dialogs as defaults.
 */
#include "solver/app/dialogs/calc_time_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "solver/app/dialogs/report_font.h"
#include "solver/app/time_report/time_report_file.h"

namespace kor::app {

QString ChooseReportFile(QWidget* parent, const QString& initialName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)")});
  dialog.selectFile(initialName);
  // Cancelling, or accepting with no file selected, gives an empty string, which OnExport reads as
  // no export.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

CKorDialogCalcTime::CKorDialogCalcTime(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog170");
  setWindowTitle("Calculation time");
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("edit1901");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The report's columns line up only in a font of equal advances.
  text_->setFont(ColumnReportFont());
  auto* refresh = new QPushButton("Refresh", this);
  refresh->setObjectName("button1903");
  auto* exportButton = new QPushButton("Export to TXT...", this);
  exportButton->setObjectName("button1902");
  close_ = new QPushButton("Close", this);
  close_->setObjectName("button1");
  close_->setDefault(true);
  connect(refresh, &QPushButton::clicked, this, [this] { Fill(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(refresh);
  buttons->addWidget(exportButton);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(900, 560);
}

void CKorDialogCalcTime::showEvent(QShowEvent* event) {
  Fill();
  // Focus starts on Close rather than in the report text.
  close_->setFocus();
  QDialog::showEvent(event);
}

void CKorDialogCalcTime::Fill() {
  QString text =
      log_ ? QString::fromStdString(BuildTimeReport(*log_, inputs_())) : QStringLiteral("No data");
  // The edit breaks lines at LF alone; the file keeps its CR LF.
  text_->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // After each refill the view starts at the top of the report.
  text_->moveCursor(QTextCursor::Start);
}

QString CKorDialogCalcTime::ReportText() const {
  return text_->toPlainText();
}

void CKorDialogCalcTime::OnExport() {
  if (!log_) return;
  // The snapshot taken now only supplies the project path and kernel name for the suggested file
  // name.
  const TimeLogSnapshot names = TakeTimeLogSnapshot(*log_, kor::core::NowTicks());
  const std::string initial = GetTimeReportFileName(names.projectPath, names.kernelName);
  const QString file = chooseFile_(this, QString::fromStdString(initial));
  if (file.isEmpty()) return;
  std::string reason;
  const bool written = WriteTextFile(file.toStdString(), platform::files::kTimeExport,
                                     BuildTimeReport(*log_, inputs_()), &reason);
  // Success or failure, with the reason from WriteTextFile, is reported through message_, or
  // through a message box over this dialog when none is set.
  const QString text = written ? QStringLiteral("Report saved:\n") + file
                               : QStringLiteral("Can't write file:\n") + file +
                                     QStringLiteral(": ") + QString::fromStdString(reason);
  (message_ ? message_ : MessageBoxFunction(this))(text);
}

}  // namespace kor::app
