/*
 * Install finds the dialog's file-name field and its own button box, and puts PrintFileCheck::Ok
 * in place of the dialog's own check on OK; Ok opens the chosen name in an AtomicFileWriter before
 * accepting. ExecPrintDialog then paints into that writer when one is open, and otherwise through
 * PrintThroughWriter. LeadPreviewPrint sends the preview's Print action through ExecPrintDialog,
 * so both ways of printing go through the same check.
 */
#include "platform/ui/print_dialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <cerrno>

namespace platform::ui {

namespace {

// The dialog's own check of its fields, connected to its OK button.
constexpr const char* kOwnCheck = "_q_checkFields";

}  // namespace

PrintFileCheck* PrintFileCheck::Install(QPrintDialog& dialog) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  if (!field || !buttons) return nullptr;
  // The disconnect fails when the dialog has no such connection; returning null then leaves the
  // dialog's own check as the only handler on accepted.
  if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
    return nullptr;
  // Parented to the dialog, so it is deleted with it.
  auto* check = new PrintFileCheck(dialog, *field);
  QObject::connect(buttons, &QDialogButtonBox::accepted, check, &PrintFileCheck::Ok);
  return check;
}

PrintFileCheck::PrintFileCheck(QPrintDialog& dialog, QLineEdit& field)
    : QObject(&dialog), dialog_(dialog), field_(field) {}

void PrintFileCheck::Ok() {
  // A writer left by an earlier OK is dropped, so writer() is non-null only when this press
  // succeeds.
  writer_.reset();
  // To a printer: the dialog checks its own fields as always.
  if (!field_.isEnabled()) {
    QMetaObject::invokeMethod(&dialog_, kOwnCheck);
    return;
  }
  if (!OpenChosenFile()) {
    writer_.reset();
    return;
  }
  // The dialog's own check is left out: it would open the name itself.
  dialog_.accept();
  // No writer outlives a dialog that did not end accepted.
  if (dialog_.result() != QDialog::Accepted) writer_.reset();
}

bool PrintFileCheck::OpenChosenFile() {
  const QString name = field_.text();
  target_ = name.toStdString();
  writer_ = std::make_unique<AtomicFileWriter>();
  // Cleared so that FailureText sees only what Open set; it may still be 0 when Open set nothing.
  errno = 0;
  if (!writer_->Open(target_, AtomicFileWriter::Links::kFollow)) {
    ReportPrintFailure(&dialog_, target_ + ": " + writer_->FailureText(errno));
    return false;
  }
  // The question comes after the writer is open; answering No returns false, Ok drops the writer,
  // and the dialog stays open.
  if (!QFileInfo::exists(name)) return true;
  const QString question = QCoreApplication::translate(
                               "QPrintDialog", "%1 already exists.\nDo you want to overwrite it?")
                               .arg(name);
  return QMessageBox::question(&dialog_, dialog_.windowTitle(), question,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool ExecPrintDialog(QWidget* parent, QPrinter& printer, const PaintPages& paint) {
  QPrintDialog dialog(&printer, parent);
  PrintFileCheck* check = PrintFileCheck::Install(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  // check is null when Install found no known field; writer() is null when the pages go to a
  // printer.
  if (check && check->writer())
    ReportPrintFailure(parent, PrintIntoWriter(printer, *check->writer(), check->target(), paint));
  else
    ReportPrintFailure(parent, PrintThroughWriter(printer, paint));
  return true;
}

QAction* LeadPreviewPrint(QPrintPreviewDialog& preview, QPrinter& printer,
                          const PaintPages& paint) {
  // The preview's own Print shows a print dialog of its own and paints
  // straight into the chosen file.
  for (QAction* action : preview.findChildren<QAction*>()) {
    // Only the first action connected to the preview's own print is taken; the others keep their
    // connections.
    if (!QObject::disconnect(action, SIGNAL(triggered(bool)), &preview, SLOT(_q_print()))) continue;
    // paint is copied into the lambda, while preview and printer are captured by reference and
    // must outlive the action.
    QObject::connect(action, &QAction::triggered, &preview, [&preview, &printer, paint] {
      if (ExecPrintDialog(&preview, printer, paint)) preview.accept();
    });
    return action;
  }
  return nullptr;
}

void ExecPrintPreview(QWidget* parent, QPrinter& printer, const PaintPages& paint) {
  QPrintPreviewDialog preview(&printer, parent);
  // The preview paints onto the printer it passes in, not onto the caller's printer argument.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [paint](QPrinter* target) { paint(*target); });
  LeadPreviewPrint(preview, printer, paint);
  preview.exec();
}

}  // namespace platform::ui
