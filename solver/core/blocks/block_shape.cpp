// Shape tests of the blocks and the triangles of a polygon.

#include "solver/core/blocks/block_shape.h"

#include <algorithm>
#include <cmath>

#include "foundation/sections/indan_param.h"
#include "foundation/sections/point_in_triangle.h"

namespace kor::core {

double NormalizedAtan2(double y, double x) {
  double a = std::atan2(y, x);
  if (a < 0) a += kShapeTwoPi;
  return a;
}

double GetNodeWeight(int m) {
  if (m == 3) return 0.5;
  if (m == 2) return 0.25;
  return 1.0;
}

int IsOutsideGrid(const CKorVXH_IndanParam& params, double x, double y) {
  double xMin, xMax, yMin, yMax;
  params.GetBounds(xMin, xMax, yMin, yMax);
  const double half = params.GetDelta() / 2;
  return x < xMin - half || x > xMax + half || y < yMin - half || y > yMax + half ? 1 : 0;
}

RingSectorShape::RingSectorShape(double x0, double y0, double rMin, double rMax, double phiMin,
                                 double phiMax)
    : bounds_{x0 - rMax, x0 + rMax, y0 - rMax, y0 + rMax},
      rMin2_(rMin * rMin),
      rMax2_(rMax * rMax),
      phiMin_(phiMin),
      phiMax_(phiMax) {
  WrapAngles(phiMin_, phiMax_);
}

void RingSectorShape::WrapAngles(double& a, double& b) {
  if (a < 0) a += std::trunc(a / kShapeTwoPi + 1) * kShapeTwoPi;
  if (a >= kShapeTwoPi) a -= std::trunc(a / kShapeTwoPi) * kShapeTwoPi;
  if (b <= 0) b += std::trunc(b / kShapeTwoPi + 1) * kShapeTwoPi;
  if (b > kFullTurnLimit) b -= std::trunc(b / kDoubleTwoPi) * kDoubleTwoPi;
}

namespace {

// Twice the signed area of (a, b, c): positive when counter-clockwise.
double Orientation(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
}

double SignedArea(const double* px, const double* py, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    sum += px[i] * py[j] - px[j] * py[i];
  }
  return sum;
}

}  // namespace

std::vector<ShapeTriangle> PolygonShape::FanTriangles(const double* px, const double* py,
                                                      int count) {
  std::vector<ShapeTriangle> triangles;
  for (int i = 2; i < count; ++i) {
    triangles.push_back({px[0], py[0], px[i - 1], py[i - 1], px[i], py[i]});
  }
  return triangles;
}

// Ear clipping. At every turn the ear at the second remaining point is
// preferred (triangle of the first three remaining points); a convex
// polygon therefore yields exactly the fan. A point is an ear when its turn
// has the polygon's orientation (or is straight) and no other remaining
// point lies strictly inside its triangle. A polygon without an ear in some
// turn (self-intersecting) continues with the fan's triangle there, so the
// result always has count - 2 triangles.
std::vector<ShapeTriangle> PolygonShape::EarTriangles(const double* px, const double* py,
                                                      int count) {
  const double area = SignedArea(px, py, count);
  if (count <= 3 || area == 0.0 || !std::isfinite(area)) return FanTriangles(px, py, count);
  const double sign = area > 0 ? 1.0 : -1.0;
  std::vector<int> idx(count);
  for (int i = 0; i < count; ++i) idx[i] = i;
  std::vector<ShapeTriangle> triangles;
  triangles.reserve(count - 2);
  while (idx.size() > 3) {
    const int size = static_cast<int>(idx.size());
    int ear = 1;
    for (int step = 0; step < size; ++step) {
      const int t = (1 + step) % size;
      const int a = idx[(t + size - 1) % size], b = idx[t], c = idx[(t + 1) % size];
      if (sign * Orientation(px[a], py[a], px[b], py[b], px[c], py[c]) < 0) continue;
      bool blocked = false;
      for (int q : idx) {
        if (q == a || q == b || q == c) continue;
        if (sign * Orientation(px[a], py[a], px[b], py[b], px[q], py[q]) > 0 &&
            sign * Orientation(px[b], py[b], px[c], py[c], px[q], py[q]) > 0 &&
            sign * Orientation(px[c], py[c], px[a], py[a], px[q], py[q]) > 0) {
          blocked = true;
          break;
        }
      }
      if (!blocked) {
        ear = t;
        break;
      }
    }
    const int a = idx[(ear + size - 1) % size], b = idx[ear], c = idx[(ear + 1) % size];
    triangles.push_back({px[a], py[a], px[b], py[b], px[c], py[c]});
    idx.erase(idx.begin() + ear);
  }
  triangles.push_back({px[idx[0]], py[idx[0]], px[idx[1]], py[idx[1]], px[idx[2]], py[idx[2]]});
  return triangles;
}

PolygonShape::PolygonShape(double x0, double y0, const double* px, const double* py, int count,
                           Cover cover) {
  const auto [xLow, xHigh] = std::minmax_element(px, px + count);
  const auto [yLow, yHigh] = std::minmax_element(py, py + count);
  bounds_ = {x0 + *xLow, x0 + *xHigh, y0 + *yLow, y0 + *yHigh};
  triangles_ = cover == Cover::kFan ? FanTriangles(px, py, count) : EarTriangles(px, py, count);
}

bool PolygonShape::Contains(double u, double v) const {
  for (const ShapeTriangle& t : triangles_) {
    if (PointInTriangle(t.ax, t.ay, t.bx, t.by, t.cx, t.cy, u, v)) return true;
  }
  return false;
}

}  // namespace kor::core
