#pragma once
// The S-matrix viewer drops no point of a graph that leaves the X range:
// every point stays in the polyline, and one outside the range lies on the
// nearest shown point.

#include <span>

#include "plot_framework/plot/view_graph_points.h"

namespace kor {

// points holds the logical points of the world X values worldX (same
// length). A point below xmin takes the place of the point before it, the first point
// the first one at or above xmin (its own when there is none); a point
// above xmax takes the point before it. Returns the shown count, the number
// of points within [xmin, xmax].
int PinPointsToXRange(std::span<const double> worldX, std::span<LogicalPoint> points, double xmin,
                      double xmax);

}  // namespace kor
