#include "smatrix_viewer/characteristics/x_range_commands.h"

#include <algorithm>

namespace {

// The lowest first (or highest last) frequency of the shown graphs.
std::optional<double> EdgeFrequency(const std::vector<std::span<const double>>& shownGraphs, bool first) {
  std::optional<double> edge;
  for (std::span<const double> graph : shownGraphs) {
    if (graph.empty()) continue;
    const double f = first ? graph.front() : graph.back();
    if (!edge || (first ? f < *edge : f > *edge)) edge = f;
  }
  return edge;
}

}  // namespace

std::optional<XRange> HomeXRange(bool automaticX, const std::vector<std::span<const double>>& shownGraphs,
                                 XRange current, double unitFactor) {
  if (automaticX) return std::nullopt;
  const std::optional<double> f = EdgeFrequency(shownGraphs, true);
  if (!f) return std::nullopt;
  const double width = current.max - current.min;
  const double min = *f * unitFactor;
  return XRange{min, min + width};
}

std::optional<XRange> EndXRange(bool automaticX, const std::vector<std::span<const double>>& shownGraphs,
                                XRange current, double unitFactor) {
  if (automaticX) return std::nullopt;
  const std::optional<double> f = EdgeFrequency(shownGraphs, false);
  if (!f) return std::nullopt;
  const double width = current.max - current.min;
  const double max = *f * unitFactor;
  return XRange{max - width, max};
}
