// The excitation-map text: port-mode lines ("-> P<port>" and "M<mode>"), a
// marker line "!END EXCITATION_MAPS", then free-format records: a frequency
// in GHz and n x n pairs (real, imaginary), row-major over the n port-mode
// lines before the marker.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_lines.h"
#include "smatrix_viewer/readers/c_number_scan.h"
#include "smatrix_viewer/readers/graph_points.h"
#include "smatrix_viewer/readers/port_mode_list.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

namespace {

constexpr std::string_view kMarker = "!END EXCITATION_MAPS";
constexpr std::string_view kPortTag = "-> P";

struct ExcitationText {
  std::vector<PortMode> portModes;  // every port-mode line of the file
  size_t declared = 0;              // of them before the marker
  bool hasMarker = false;
  size_t dataStart = 0;  // offset of the text behind the marker line
};

bool IsPortModeLine(std::string_view line) {
  return line.find(kPortTag) != std::string_view::npos && line.find('M') != std::string_view::npos;
}

// A number that does not read keeps the value of the line before.
void ReadPortModeLine(std::string_view line, PortMode& current) {
  const size_t portStart = line.find(kPortTag) + kPortTag.size();
  const size_t modeTag = line.find('M');
  // The port number ends at the mode's "M" at the latest.
  const size_t portEnd = modeTag >= portStart ? modeTag : line.size();
  if (std::optional<int> port = ReadIntC(line.substr(portStart, portEnd - portStart)))
    current.port = *port;
  if (std::optional<int> mode = ReadIntC(line.substr(modeTag + 1))) current.mode = *mode;
}

ExcitationText ScanLines(const std::string& text) {
  ExcitationText scan;
  PortMode current;
  platform::ForEachLine(text, [&](std::string_view line) {
    if (!scan.hasMarker && line.substr(0, kMarker.size()) == kMarker) {
      scan.hasMarker = true;
      scan.declared = scan.portModes.size();
      const size_t lineStart = static_cast<size_t>(line.data() - text.data());
      const size_t lineEnd = text.find('\n', lineStart);
      scan.dataStart = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
      return;
    }
    if (!IsPortModeLine(line)) return;
    ReadPortModeLine(line, current);
    scan.portModes.push_back(current);
  });
  return scan;
}

}  // namespace

SMatrixGraph ReadExcitationGraph(SMatrixElement& element, const std::string& path) {
  std::string text;
  if (path.empty() || !platform::ReadWholeFile(path, text)) return FailedGraph();
  const ExcitationText scan = ScanLines(text);
  if (!ClampToPortModes(scan.portModes, element) || !scan.hasMarker) return FailedGraph();

  const std::vector<PortMode> declared(
      scan.portModes.begin(), scan.portModes.begin() + static_cast<ptrdiff_t>(scan.declared));
  const uint64_t n = declared.size();
  const int64_t row = LastIndexOf(declared, element.Input1, element.Mod1);
  const int64_t column = LastIndexOf(declared, element.Input2, element.Mod2);
  const uint64_t wanted =
      row < 0 || column < 0 ? UINT64_MAX : static_cast<uint64_t>(row) * n + column;

  // Records run up to the first frequency that does not read; a record cut
  // short fails the graph. Each read that succeeds consumes text, so no
  // loop runs longer than the file.
  SMatrixGraph graph;
  int64_t records = 0;
  const char* cursor = text.c_str() + scan.dataStart;
  double frequencyGHz;
  while (ReadDoubleC(cursor, frequencyGHz)) {
    ++records;
    std::complex<double> value;
    for (uint64_t k = 0; k < n * n; ++k) {
      double re, im;
      if (!ReadPairC(cursor, re, im)) return FailedGraph();
      if (k == wanted) value = {re, im};
    }
    if (row >= 0 && column >= 0 && !AppendPoint(graph, frequencyGHz * 1e9, value))
      return FailedGraph();
  }
  // No record at all hands the file on to the next reader with count 0.
  if (records == 0) return FailedGraph(0);
  if (row < 0 || column < 0) return FailedGraph();
  return FinishedGraph(std::move(graph));
}

}  // namespace kor
