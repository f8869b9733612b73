#pragma once
// Printing to a file (File > Print with "Print to file", a PDF): the file
// goes by the rule of every result file (platform/atomic_file.h). The
// printer writes into memory of our own first (platform/ui/pipe_capture.h:
// it checks none of its writes, so a file of its own could be cut short
// without a word), then the PDF is written to the chosen name, so a FIFO
// there never blocks the program and a device, folder or socket is never
// opened by the printer. A print not made whole leaves the name as it was.

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/atomic_file.h"

namespace platform::ui {

using PaintPages = std::function<void(QPrinter& printer)>;

// Paints the pages through printer (paint ends its painter). Empty when
// they were printed whole, else why not ("<file>: <reason>").
std::string PrintThroughWriter(QPrinter& printer, const PaintPages& paint);

// The same with writer already open on target (the printer's output file).
std::string PrintIntoWriter(QPrinter& printer, AtomicFileWriter& writer, const std::string& target,
                            const PaintPages& paint);

// Says failure (as PrintThroughWriter gives it) in a message box; nothing
// when it is empty.
void ReportPrintFailure(QWidget* parent, const std::string& failure);

}  // namespace platform::ui
