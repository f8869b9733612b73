// By areas: the point is inside when the three triangles it forms with the
// edges together are no larger than the triangle itself (with a relative
// tolerance of 1e-10 for rounding).

#include "foundation/sections/point_in_triangle.h"

#include <algorithm>
#include <cmath>

namespace kor {

namespace {

// Twice the area of the triangle (ax, ay), (bx, by), (cx, cy).
double DoubleArea(double ax, double ay, double bx, double by, double cx, double cy) {
  return std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay));
}

}  // namespace

int PointInTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double px,
                    double py) {
  double a = DoubleArea(x1, y1, x2, y2, x3, y3);
  double a1 = DoubleArea(px, py, x1, y1, x2, y2);
  double a2 = DoubleArea(px, py, x2, y2, x3, y3);
  double a3 = DoubleArea(px, py, x1, y1, x3, y3);
  if (a > 0) return a1 + a2 + a3 <= a + a * 1e-10 ? 1 : 0;
  // A degenerate triangle is a segment (or a point): every point of its line
  // has zero sub-areas, so only those within its bounding box are on it.
  if (a1 != 0 || a2 != 0 || a3 != 0) return 0;
  bool in_x = px >= std::min({x1, x2, x3}) && px <= std::max({x1, x2, x3});
  bool in_y = py >= std::min({y1, y2, y3}) && py <= std::max({y1, y2, y3});
  return in_x && in_y ? 1 : 0;
}

}  // namespace kor
