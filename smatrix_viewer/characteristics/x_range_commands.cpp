#include "smatrix_viewer/characteristics/x_range_commands.h"

#include <algorithm>

namespace kor {

namespace {

// The lowest first (or highest last) frequency of the shown graphs.
std::optional<double> EdgeFrequency(const std::vector<std::span<const double>>& shownGraphs,
                                    bool first) {
  std::optional<double> edge;
  for (std::span<const double> graph : shownGraphs) {
    if (graph.empty()) continue;
    const double f = first ? graph.front() : graph.back();
    if (!edge || (first ? f < *edge : f > *edge)) edge = f;
  }
  return edge;
}

// The range of the same width moved so that it starts at the lowest first
// frequency (toFirst) or ends at the highest last one.
std::optional<XRange> MovedXRange(bool automaticX,
                                  const std::vector<std::span<const double>>& shownGraphs,
                                  XRange current, double unitFactor, bool toFirst) {
  if (automaticX) return std::nullopt;
  const std::optional<double> f = EdgeFrequency(shownGraphs, toFirst);
  if (!f) return std::nullopt;
  const double width = current.max - current.min;
  const double edge = *f * unitFactor;
  return toFirst ? XRange{edge, edge + width} : XRange{edge - width, edge};
}

}  // namespace

std::optional<XRange> HomeXRange(bool automaticX,
                                 const std::vector<std::span<const double>>& shownGraphs,
                                 XRange current, double unitFactor) {
  return MovedXRange(automaticX, shownGraphs, current, unitFactor, true);
}

std::optional<XRange> EndXRange(bool automaticX,
                                const std::vector<std::span<const double>>& shownGraphs,
                                XRange current, double unitFactor) {
  return MovedXRange(automaticX, shownGraphs, current, unitFactor, false);
}

}  // namespace kor
