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

namespace platform::ui {

using PaintPages = std::function<void(QPrinter& printer)>;

// Paints the pages through printer. Empty when they were printed, else why
// not ("<file>: <reason>").
std::string PrintThroughWriter(QPrinter& printer, const PaintPages& paint);

// The end of a print command whose dialog was accepted: prints, and says
// why in a message box when the file could not be written.
void PrintAccepted(QWidget* parent, QPrinter& printer, const PaintPages& paint);

}  // namespace platform::ui
