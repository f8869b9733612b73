#include "platform/ui/printed_file.h"

#include <QMessageBox>
#include <cerrno>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/broken_pipe_signal.h"
#include "platform/ui/pipe_capture.h"

namespace platform::ui {

std::string PrintThroughWriter(QPrinter& printer, const PaintPages& paint) {
  const QString name = printer.outputFileName();
  if (name.isEmpty()) {
    paint(printer);
    return {};
  }
  const std::string target = name.toStdString();
  platform::AtomicFileWriter writer;
  errno = 0;
  if (!writer.Open(target, platform::files::kPrintToFile))
    return target + ": " + writer.FailureText(errno);
  return PrintIntoWriter(printer, writer, target, paint);
}

std::string PrintIntoWriter(QPrinter& printer, AtomicFileWriter& writer, const std::string& target,
                            const PaintPages& paint) {
  const auto failed = [&](int error) {
    writer.Abort();
    // A zero error becomes EIO, so the reason is never empty, for instance when Commit fails
    // without setting errno.
    return target + ": " + writer.FailureText(error != 0 ? error : EIO);
  };
  const QString name = printer.outputFileName();
  PipeCapture capture;
  errno = 0;
  if (!capture.Open()) return failed(errno);
  bool started = false;
  int lost = 0;
  std::string bytes;
  {
    // Were the capture to stop reading, the printer's writes fail instead
    // of ending the program.
    ScopedBrokenPipeSignalBlock noBrokenPipeSignal;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(capture.name()));
    paint(printer);
    // A printer that could not begin is left in its error state.
    started = printer.printerState() != QPrinter::Error;
    // The chosen name is put back before Finish, whatever the paint did.
    printer.setOutputFileName(name);
    lost = capture.Finish(bytes);
    if (lost != 0) noBrokenPipeSignal.NoteBrokenPipe();
  }
  if (lost != 0) return failed(lost);
  // A printer that painted nothing also counts as failed (EIO).
  if (!started || bytes.empty()) return failed(EIO);
  errno = 0;
  // A short write counts as a failure; Commit runs only after a full write.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), writer.file()) == bytes.size();
  if (ok) ok = writer.Commit();
  if (!ok) return failed(errno);
  return {};
}

void ReportPrintFailure(QWidget* parent, const std::string& failure) {
  if (!failure.empty())
    QMessageBox::warning(parent, QString(),
                         QStringLiteral("Can't write file:\n") + QString::fromStdString(failure));
}

}  // namespace platform::ui
