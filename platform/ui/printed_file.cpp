#include "platform/ui/printed_file.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>

#include "platform/atomic_file.h"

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
  if (!writer.Open(target, platform::AtomicFileWriter::Links::kFollow))
    return target + ": " + writer.FailureText(errno);
  return PrintIntoWriter(printer, writer, target, paint);
}

std::string PrintIntoWriter(QPrinter& printer, AtomicFileWriter& writer, const std::string& target,
                            const PaintPages& paint) {
  const QString name = printer.outputFileName();
  QTemporaryDir folder;
  if (!folder.isValid()) return target + ": " + folder.errorString().toStdString();
  const QString printed = folder.filePath(QStringLiteral("print.pdf"));
  printer.setOutputFileName(printed);
  paint(printer);
  printer.setOutputFileName(name);
  QFile file(printed);
  if (!file.open(QIODevice::ReadOnly)) return target + ": " + file.errorString().toStdString();
  const QByteArray bytes = file.readAll();
  errno = 0;
  bool ok = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), writer.file()) ==
            static_cast<size_t>(bytes.size());
  if (ok) ok = writer.Commit();
  if (!ok) {
    const int saved = errno != 0 ? errno : EIO;
    writer.Abort();
    return target + ": " + writer.FailureText(saved);
  }
  return {};
}

void ReportPrintFailure(QWidget* parent, const std::string& failure) {
  if (!failure.empty())
    QMessageBox::warning(parent, QString(),
                         QStringLiteral("Can't write file:\n") + QString::fromStdString(failure));
}

}  // namespace platform::ui
