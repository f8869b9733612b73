// The solvers' binary S-matrix files, read whole through the S-matrix file
// library.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "smatrix_viewer/readers/graph_points.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

namespace {

// Position of the element in the record's w x w matrix, whose rows and
// columns are the record's port-modes, input-major. Nothing when the record
// does not hold the element, or when its head does not describe its matrix
// (a negative mode count, or more port-modes than the matrix order).
std::optional<int64_t> ElementPosition(const SMatrixRecordHead& head, const SMatrixElement& e) {
  const int inputs = head.inputCount;
  if (e.Input1 > inputs || e.Input2 > inputs) return std::nullopt;
  if (e.Mod1 > head.modeCount[e.Input1 - 1] || e.Mod2 > head.modeCount[e.Input2 - 1])
    return std::nullopt;
  int64_t modeSum = 0, row = 0, column = 0;
  for (int input = 1; input <= inputs; ++input) {
    const int modes = head.modeCount[input - 1];
    if (modes < 0) return std::nullopt;
    if (input < e.Input1) row += modes;
    if (input < e.Input2) column += modes;
    modeSum += modes;
  }
  const int64_t order = head.dimension;
  if (modeSum > order) return std::nullopt;
  row += e.Mod1 - 1;
  column += e.Mod2 - 1;
  // Row-major in the w x w matrix; with w equal to the mode sum (every
  // solver file) this is the running position over the port-modes.
  return row * order + column;
}

}  // namespace

SMatrixGraph ReadBinarySMatrixGraph(SMatrixElement& element, const std::string& path) {
  SMatrixFileContents file;
  if (path.empty() || file.Read(path) != 0) return FailedGraph();

  for (int* number : {&element.Input1, &element.Mod1, &element.Input2, &element.Mod2})
    *number = std::max(*number, 1);
  if (file.recordCount() < 1) return FailedGraph();
  // Only the first record bounds the inputs; the modes are bounded by no one.
  const int firstInputs = file.head(0).inputCount;
  element.Input1 = std::min(element.Input1, firstInputs);
  element.Input2 = std::min(element.Input2, firstInputs);
  if (element.Input1 < 1 || element.Input2 < 1) return FailedGraph();

  SMatrixGraph graph;
  for (int record = 0; record < file.recordCount(); ++record) {
    const std::optional<int64_t> position = ElementPosition(file.head(record), element);
    if (!position) continue;
    if (!AppendPoint(graph, file.frequency(record), file.matrix(record)[*position]))
      return FailedGraph();
  }
  return FinishedGraph(std::move(graph));
}

}  // namespace kor
