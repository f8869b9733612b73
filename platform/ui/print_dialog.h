#pragma once
// File > Print: the print dialog, then the pages. When they go to a file,
// the name in the dialog is examined and opened by our writer as OK is
// pressed, in place of the dialog's own check of the name (which opens it
// for appending: a FIFO there would block the window for good, a dangling
// link would be replaced by a plain file). A name that cannot be written
// is refused with our message and the dialog stays open for another one.

#include <QObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "platform/ui/printed_file.h"

class QAction;
class QLineEdit;

namespace platform::ui {

// Shows the print dialog for printer and prints the accepted pages; false
// when the dialog was cancelled.
bool ExecPrintDialog(QWidget* parent, QPrinter& printer, const PaintPages& paint);

// File > Print Preview: the pages made on printer, shown; its Print button
// prints through ExecPrintDialog, as File > Print does.
void ExecPrintPreview(QWidget* parent, QPrinter& printer, const PaintPages& paint);

// The preview's Print button, led to ExecPrintDialog; null when the
// preview has no button of the known kind (its own print then stays).
QAction* LeadPreviewPrint(QPrintPreviewDialog& preview, QPrinter& printer, const PaintPages& paint);

// The check behind OK of a print dialog: a child of the dialog.
class PrintFileCheck : public QObject {
 public:
  // Null when the dialog has no file field or OK button of the known
  // kind; its own check then stays.
  static PrintFileCheck* Install(QPrintDialog& dialog);

  // Open on the chosen file once OK accepted a file name, else null.
  AtomicFileWriter* writer() { return writer_.get(); }
  const std::string& target() const { return target_; }

 private:
  PrintFileCheck(QPrintDialog& dialog, QLineEdit& field);
  void Ok();
  // True when the file at the field's name may be written (asked when it
  // exists, as the dialog asks); the writer is then open on it.
  bool OpenChosenFile();

  QPrintDialog& dialog_;
  QLineEdit& field_;
  std::unique_ptr<AtomicFileWriter> writer_;
  std::string target_;
};

}  // namespace platform::ui
