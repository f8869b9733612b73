#pragma once
// Block shapes ("where" of a block): each shape reports its bounding box on
// the grid (absolute metres) and whether a sample point lies in it; the
// rasteriser (block_raster.h) turns that into covered nodes and fill weights
// for any shape, and the weight rule is part of the shape's type.
//
// Sample coordinates: a box is tested at global positions, a ring sector and
// a polygon at positions relative to the block's link point (u, v).
//
//   BoxShape         every sample of its clipped box; weights halve on the
//                    first and last column and row
//   RingSectorShape  Rmin^2 <= u^2 + v^2 <= Rmax^2 and
//                    FImin <= NormalizedAtan2(v, u) <= FImax (angles wrapped)
//   PolygonShape     u, v in one of its triangles (PointInTriangle)
// The last two weigh a covered node by GetNodeWeight of how many of its four
// lattice neighbours (u, v-d), (u+d, v), (u, v+d), (u-d, v) are in the shape.

#include <cstdint>
#include <vector>

namespace kor {
class CKorVXH_IndanParam;
}  // namespace kor

namespace kor::core {

// pi*2 as the formulas of this system write it, the double value, and the
// double value plus 1e-12 (the largest end angle that stays a full turn).
inline constexpr double kShapeTwoPi = 6.283185307178;
inline constexpr double kDoubleTwoPi = 6.283185307179586;
inline constexpr double kFullTurnLimit = 6.283185307180586;
// A cell value at or beyond this (in absolute value) is out of range.
inline constexpr double kCellLimit = 2147483647.0;

// atan2(y, x) moved into [0, 6.283185307178) by adding 6.283185307178 when
// negative.
double NormalizedAtan2(double y, double x);
// Fill weight of a covered node with m of its four neighbours covered:
// 3 gives 0.5, 2 gives 0.25, any other count 1.
double GetNodeWeight(int m);
// 1 when (x, y) lies outside the grid box enlarged by DELTA/2 on every side.
int IsOutsideGrid(const CKorVXH_IndanParam& params, double x, double y);

struct ShapeBounds {
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;  // absolute metres
};

enum class ShapeWeightRule {
  kEdgeHalving,       // 1, halved on the first/last column and first/last row
  kInsideNeighbours,  // GetNodeWeight of the covered lattice neighbours
};

class BoxShape {
 public:
  static constexpr ShapeWeightRule kWeightRule = ShapeWeightRule::kEdgeHalving;
  static constexpr bool kLocalSamples = false;

  // Box Xmin..Xmax, Ymin..Ymax relative to the link point (x0, y0).
  BoxShape(double x0, double y0, double xMin, double xMax, double yMin, double yMax)
      : bounds_{x0 + xMin, x0 + xMax, y0 + yMin, y0 + yMax} {}
  ShapeBounds Bounds() const { return bounds_; }
  bool Contains(double, double) const { return true; }

 private:
  ShapeBounds bounds_;
};

class RingSectorShape {
 public:
  static constexpr ShapeWeightRule kWeightRule = ShapeWeightRule::kInsideNeighbours;
  static constexpr bool kLocalSamples = true;

  // Radii Rmin..Rmax and angles FImin..FImax (radians) around the link point;
  // the angles are wrapped by WrapAngles.
  RingSectorShape(double x0, double y0, double rMin, double rMax, double phiMin, double phiMax);
  // a into [0, 6.283185307178); b into (0, 6.283185307180586], reduced by
  // whole double-precision turns only above that limit (a full circle keeps
  // b = 2*pi).
  static void WrapAngles(double& a, double& b);

  ShapeBounds Bounds() const { return bounds_; }
  bool Contains(double u, double v) const {
    const double r2 = u * u + v * v;
    if (!(rMin2_ <= r2 && r2 <= rMax2_)) return false;
    const double phi = NormalizedAtan2(v, u);
    return phiMin_ <= phi && phi <= phiMax_;
  }
  double RMin2() const { return rMin2_; }
  double RMax2() const { return rMax2_; }
  double PhiMin() const { return phiMin_; }
  double PhiMax() const { return phiMax_; }

 private:
  ShapeBounds bounds_;
  double rMin2_, rMax2_, phiMin_, phiMax_;
};

struct ShapeTriangle {
  double ax, ay, bx, by, cx, cy;
};

class PolygonShape {
 public:
  static constexpr ShapeWeightRule kWeightRule = ShapeWeightRule::kInsideNeighbours;
  static constexpr bool kLocalSamples = true;

  enum class Cover {
    // Triangles that tile the polygon exactly (ear clipping that takes the
    // ear at the second remaining point whenever it is one). For a convex
    // polygon these are the fan triangles, in the fan's order and with the
    // fan's point order, so convex polygons cover the same nodes either way.
    kTriangulated,
    // The fan (p0, p[i-1], p[i]), i = 2 .. n-1: right only for polygons
    // that are star-shaped from p0 (kept for comparison).
    kFan,
  };

  // Points relative to the link point (x0, y0). Requires: count >= 3.
  PolygonShape(double x0, double y0, const double* px, const double* py, int count,
               Cover cover = Cover::kTriangulated);

  ShapeBounds Bounds() const { return bounds_; }
  bool Contains(double u, double v) const;
  const std::vector<ShapeTriangle>& Triangles() const { return triangles_; }

  static std::vector<ShapeTriangle> FanTriangles(const double* px, const double* py, int count);
  static std::vector<ShapeTriangle> EarTriangles(const double* px, const double* py, int count);

 private:
  ShapeBounds bounds_;
  std::vector<ShapeTriangle> triangles_;
};

}  // namespace kor::core
