/*
 * Builds and runs the time-signal export record. TtoSRecordFromDocument takes the window and rows
 * from the list, and PrepareTtoSNames derives the S-matrix name and joins relative row files to
 * the list's folder. ExportTtoSRows then computes each checked row in order with one extraction
 * object and stops at the first error.
 */
#include "plot_framework/dialogs/logic/t_to_s_export.h"

#include <algorithm>

#include "foundation/smatrix/ktos.h"
#include "platform/paths.h"
#include "plot_framework/lists/list_paths.h"

namespace kor {

TimeWindow TimeWindowForXType(int nXType, double xmin, double xmax) {
  static const struct {
    double factor;
    const char* unit;
  } kUnits[] = {{1e-12, "ps"}, {1e-9, "ns"}, {1e-6, "mks"}, {0.001, "ms"}, {1.0, "s"}};
  if (nXType < 1 || nXType > 5) return TimeWindow{};
  return TimeWindow{kUnits[nXType - 1].factor, xmin, xmax, kUnits[nXType - 1].unit};
}

TtoSRecord TtoSRecordFromDocument(const GraphListDocument& document) {
  TtoSRecord record;
  const ParameterBlock& p = document.Parameters();
  const TimeWindow window = TimeWindowForXType(p.nXType, p.Xmin, p.Xmax);
  record.documentPath = document.GetPathName();
  record.timeFactor = window.factor;
  record.tmin = window.tmin;
  record.tmax = window.tmax;
  record.timeUnit = window.unit;
  // Filled before the rows, so a graph whose ExportX is 0 keeps the row's filled value; rows past
  // the graph count keep an empty file and the check set by the constructor.
  FillXValues(record);
  const int rows = std::min(document.GraphCount(), kExportRows);
  for (int k = 0; k < rows; ++k) {
    const GraphRecord& graph = document.Graph(k);
    const size_t row = static_cast<size_t>(k);
    record.signalFiles[row] = graph.TFileName;
    record.exportFlags[row] = graph.DrawFlag;
    if (graph.ExportX != 0.0) record.xValues[row] = graph.ExportX;
  }
  return record;
}

std::string SMatrixNameFor(const std::string& documentPath) {
  const size_t slash = documentPath.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = documentPath.rfind('.');
  // A dot that begins the file name starts no extension.
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  return (hasExtension ? documentPath.substr(0, dot) : documentPath) + ".s";
}

bool IsAbsoluteSignalName(const std::string& name) {
  return IsAbsoluteDataName(name) || (!name.empty() && name.front() == '{');
}

void PrepareTtoSNames(TtoSRecord& record) {
  record.sMatrixName = SMatrixNameFor(record.documentPath);
  // A document without a folder leaves the rows as they are.
  if (record.documentPath.find('/') == std::string::npos) return;
  const std::string folder = ListFolder(record.documentPath);
  for (std::string& name : record.signalFiles) {
    if (name.empty() || IsAbsoluteSignalName(name)) continue;
    name = folder + "/" + platform::ForwardSlashes(name);
  }
}

void FillXValues(TtoSRecord& record) {
  // With the record's defaults, xmin 1e10 and dx 1e8, the rows get 1e10, 1.01e10, 1.02e10 and so
  // on.
  double x = record.xmin;
  for (double& value : record.xValues) {
    value = x;
    x += record.dx;
  }
}

bool ExportTtoSRows(TtoSRecord& record, const std::function<void()>& afterRow) {
  CKorTtoS extraction;
  extraction.SuppressNotes();
  extraction.RequireWholeWindow();
  for (size_t row = 0; row < record.signalFiles.size(); ++row) {
    if (!record.exportFlags[row] || record.signalFiles[row].empty()) continue;
    // The window bounds are turned into seconds here: tmin 2 in ns becomes 2e-9.
    extraction.Compute(record.signalFiles[row], record.sMatrixName, record.tmin * record.timeFactor,
                       record.tmax * record.timeFactor, record.xValues[row]);
    record.status = extraction.GetErrorText();
    // The status is set before afterRow, so the callback shows a failing row's text before the
    // export stops.
    if (afterRow) afterRow();
    if (extraction.HasError()) return false;
  }
  return true;
}

}  // namespace kor
