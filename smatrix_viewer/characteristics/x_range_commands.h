#pragma once
// Home and End of the S-matrix viewer: the X range keeps its width and moves
// to the lowest first or the highest last frequency of the shown graphs.

#include <optional>
#include <span>
#include <vector>

namespace kor {

struct XRange {
  double min = 0.0;
  double max = 0.0;
};

// shownGraphs holds the frequency arrays (Hz) of the graphs with their draw
// flag set; empty arrays are passed over. Nothing happens (nullopt) while
// the X range is automatic or no shown graph has a point. unitFactor turns
// hertz into the X unit.
std::optional<XRange> HomeXRange(bool automaticX,
                                 const std::vector<std::span<const double>>& shownGraphs,
                                 XRange current, double unitFactor);
std::optional<XRange> EndXRange(bool automaticX,
                                const std::vector<std::span<const double>>& shownGraphs,
                                XRange current, double unitFactor);

}  // namespace kor
