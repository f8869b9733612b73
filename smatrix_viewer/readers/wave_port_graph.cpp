// The WavePort table: a header line of entries "WavePort<port>...):Mode(<mode>",
// a second line that is skipped, then one line per point: the frequency and
// n x n pairs (magnitude, phase in degrees), row-major over the n entries.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numbers/truncated_pi.h"
#include "platform/c_locale.h"
#include "platform/text_lines.h"
#include "smatrix_viewer/readers/c_number_scan.h"
#include "smatrix_viewer/readers/graph_points.h"
#include "smatrix_viewer/readers/port_mode_list.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

namespace {

constexpr std::string_view kPortTag = "WavePort";
constexpr std::string_view kModeTag = "):Mode(";

// Both tags are searched from where the entry before ended; a number that
// does not read keeps the value of the entry before.
std::vector<PortMode> ReadHeader(std::string_view line) {
  std::vector<PortMode> entries;
  PortMode current;
  size_t from = 0;
  for (;;) {
    const size_t portTag = line.find(kPortTag, from);
    const size_t modeTag = line.find(kModeTag, from);
    if (portTag == std::string_view::npos || modeTag == std::string_view::npos) break;
    const size_t portStart = portTag + kPortTag.size();
    // The port number ends at the mode's tag at the latest.
    const size_t portEnd = modeTag >= portStart ? modeTag : line.size();
    if (std::optional<int> port = ReadIntC(line.substr(portStart, portEnd - portStart)))
      current.port = *port;
    from = modeTag + kModeTag.size();
    if (std::optional<int> mode = ReadIntC(line.substr(from))) current.mode = *mode;
    entries.push_back(current);
  }
  return entries;
}

}  // namespace

SMatrixGraph ReadWavePortGraph(SMatrixElement& element, const std::string& path) {
  std::string text;
  if (path.empty() || !platform::ReadWholeFile(path, text)) return FailedGraph();
  std::vector<std::string_view> lines;
  try {
    platform::ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  } catch (const std::bad_alloc&) {
    return FailedGraph();
  }
  const std::vector<PortMode> entries =
      lines.empty() ? std::vector<PortMode>() : ReadHeader(lines[0]);
  if (!ClampToPortModes(entries, element)) return FailedGraph();
  // Without a second line, or without a line behind it, there is no point.
  if (lines.size() < 3) return FailedGraph();

  const uint64_t n = entries.size();
  const int64_t row = LastIndexOf(entries, element.Input1, element.Mod1);
  const int64_t column = LastIndexOf(entries, element.Input2, element.Mod2);
  if (row < 0 || column < 0) return FailedGraph();
  const uint64_t wanted = static_cast<uint64_t>(row) * n + static_cast<uint64_t>(column);

  // Every line from the third on is a point, blank lines too; a line that
  // does not hold its frequency and all n x n pairs fails the graph (its
  // pairs are never taken from the next line). Each read consumes text, so
  // no loop runs longer than its line.
  SMatrixGraph graph;
  for (size_t k = 2; k < lines.size(); ++k) {
    const std::string line(lines[k]);
    const char* cursor = line.c_str();
    double frequency;
    if (!ReadDoubleC(cursor, frequency)) {
      SMatrixGraph failed = FailedGraph();
      // A blank line (often one after the last row) is no point: say so.
      if (line.find_first_not_of(" \t\r") == std::string::npos)
        failed.errorText = platform::FormatC(
            "line %d of the WavePort table is blank; a table may not hold blank lines",
            static_cast<int>(k + 1));
      return failed;
    }
    std::complex<double> value;
    for (uint64_t pair = 0; pair < n * n; ++pair) {
      double magnitude, phaseDegrees;
      if (!ReadPairC(cursor, magnitude, phaseDegrees)) return FailedGraph();
      if (pair != wanted) continue;
      const double phase = phaseDegrees / 180.0 * kPiTruncated;
      value = {magnitude * std::cos(phase), magnitude * std::sin(phase)};
    }
    if (!AppendPoint(graph, frequency, value)) return FailedGraph();
  }
  return FinishedGraph(std::move(graph));
}

}  // namespace kor
