#pragma once
// The points a plot view keeps per graph: world values after the axis types
// and logical points after the mapping; and the thinned logical points that
// are drawn.

#include <vector>

namespace kor {

struct WorldPoint {
  double x = 0.0;
  double y = 0.0;
};

struct LogicalPoint {
  int x = 0;
  int y = 0;
  // The line does not come to this point from the one before: values
  // between them were never computed.
  bool gapBefore = false;
  bool operator==(const LogicalPoint&) const = default;
};

struct ViewGraphPoints {
  std::vector<WorldPoint> world;
  std::vector<LogicalPoint> logical;
};

// Kept logical points of one graph; empty for a hidden graph.
using DrawnGraphPoints = std::vector<LogicalPoint>;

}  // namespace kor
