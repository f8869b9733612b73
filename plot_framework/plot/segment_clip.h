#pragma once
// The part of a straight segment that lies within an axis-aligned rectangle
// of world values (Liang-Barsky): the plot cuts a line where it crosses its
// edge instead of moving the line's ends onto it.

#include <optional>

#include "plot_framework/plot/view_graph_points.h"

namespace kor {

// Edges belong to the rectangle. Requires: xmin <= xmax, ymin <= ymax.
struct WorldRect {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
};

bool Contains(const WorldRect& rect, WorldPoint p);

struct WorldSegment {
  WorldPoint from;
  WorldPoint to;
};

// The part of a..b within rect, in the direction from a to b; an end within
// rect is returned exactly as given. None when the segment misses rect; a
// segment that only touches it gives a part of length 0. Requires: finite
// ends (differences of any two doubles are taken without overflow).
std::optional<WorldSegment> ClipSegment(WorldPoint a, WorldPoint b, const WorldRect& rect);

}  // namespace kor
