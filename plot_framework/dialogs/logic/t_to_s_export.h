#pragma once
// The export of signal files of the solvers (".t") into one S-matrix file
// (dialog 132, "Time signal export to S-matrix"): every checked row's file
// gives the column of its excited input over one time window, stored under
// the row's X value (normally a frequency). Rows are exported in order and
// the first failure stops the export; the rows before it stay stored.

#include <array>
#include <functional>
#include <string>

#include "plot_framework/lists/graph_list_document.h"

namespace kor {

inline constexpr int kExportRows = 20;

struct TtoSRecord {
  double timeFactor = 1.0;  // seconds per unit of tmin and tmax
  std::string documentPath;
  std::array<int, kExportRows> exportFlags;
  std::string sMatrixName;
  std::array<std::string, kExportRows> signalFiles;
  double tmax = 0.0;
  double tmin = 0.0;
  std::string timeUnit;
  std::array<double, kExportRows> xValues;
  double xmin = 1e10;
  double dx = 1e8;
  std::string status;  // text of the last export step

  TtoSRecord() {
    exportFlags.fill(1);
    xValues.fill(0.0);
  }
};

// The time window the view offers for its X axis type: 1 ps, 2 ns, 3 mks,
// 4 ms, 5 s; any other type the window 0..1 with factor 1 and no unit. (So
// a plot over degrees, type 1, is offered in picoseconds.)
struct TimeWindow {
  double factor = 1.0;
  double tmin = 0.0;
  double tmax = 1.0;
  std::string unit;
};
TimeWindow TimeWindowForXType(int nXType, double xmin, double xmax);

// The record as the view fills it: the document's path, the window of its
// X range and type, and for its first 20 graphs the file, "Visible" as the
// export check and the row value (the graph's ExportX, or the row's "Fill
// X" value while that is 0).
TtoSRecord TtoSRecordFromDocument(const GraphListDocument& document);

// The S-matrix name of a list: its path with ".s" in place of the file
// name's extension (or appended).
std::string SMatrixNameFor(const std::string& documentPath);
// True for a row name that is not joined to the list's folder: a leading
// '/' or '\', a ':' anywhere or a "{...}" text.
bool IsAbsoluteSignalName(const std::string& name);
// Before the dialog shows: the S-matrix name from the document path, and
// every relative row joined to the document's folder.
void PrepareTtoSNames(TtoSRecord& record);

// "Fill X value": Xmin, then each row the one before plus dX.
void FillXValues(TtoSRecord& record);

// Exports the checked rows that name a file, in order; the status becomes
// each row's result ("No error" after a good one) and afterRow runs after
// each. False when a row failed (the export stopped there); a signal that
// ends before Tmax (a solver still writing it) fails.
bool ExportTtoSRows(TtoSRecord& record, const std::function<void()>& afterRow = {});

}  // namespace kor
