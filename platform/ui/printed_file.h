#pragma once
// Printing to a file (File > Print with "Print to file", a PDF): the file
// goes by the rule of every result file (platform/atomic_file.h). The
// picture is printed to a temporary file of our own first, then written to
// the chosen name, so a FIFO there never blocks the program and a device,
// folder or socket is never opened by the printer.

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/atomic_file.h"

namespace platform::ui {

using PaintPages = std::function<void(QPrinter& printer)>;

// Paints the pages through printer. Empty when they were printed, else why
// not ("<file>: <reason>").
std::string PrintThroughWriter(QPrinter& printer, const PaintPages& paint);

// The same with writer already open on target (the printer's output file).
std::string PrintIntoWriter(QPrinter& printer, AtomicFileWriter& writer, const std::string& target,
                            const PaintPages& paint);

// Says failure (as PrintThroughWriter gives it) in a message box; nothing
// when it is empty.
void ReportPrintFailure(QWidget* parent, const std::string& failure);

}  // namespace platform::ui
