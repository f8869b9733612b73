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

// What a drawn point is: a point of the data inside the plot (the line
// passes it, a marker may go on it); a point of the data outside the plot
// or without a finite value (neither line nor marker, but it keeps its place
// among the points the markers step over); or where the line crosses the
// plot's edge (line only, no place among them).
enum class PointPlace : unsigned char { kInside, kOutside, kEdge };

struct LogicalPoint {
  int x = 0;
  int y = 0;
  // The line does not come to this point from the one before: values
  // between them were never computed.
  bool gapBefore = false;
  PointPlace place = PointPlace::kInside;
  bool operator==(const LogicalPoint&) const = default;
};

struct ViewGraphPoints {
  std::vector<WorldPoint> world;
  std::vector<LogicalPoint> logical;
};

// Kept logical points of one graph; empty for a hidden graph.
using DrawnGraphPoints = std::vector<LogicalPoint>;

}  // namespace kor
