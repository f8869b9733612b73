/*
 * Builds the field surface of the scene from a frame of values. BuildFieldMesh runs the build on a
 * copy of the settings. BuildInWindow fits a column and row window into the grid, allocates the
 * height and vertex arrays, and widens the value range. It then fills every window point through
 * SceneMapping, places the marker, and finally calls the permittivity, topology and level builds
 * in that order. The scene keeps the X and Y limits the vertices were built with, while the
 * caller's settings keep their own limits on axes of fixed size.
 */
#include <algorithm>
#include <cmath>
#include <new>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/scene_mapping.h"

namespace kor {

namespace {

// A count of 0 marks a window that could not be fitted, which BuildInWindow reports as fewer than
// 2 points.
struct AxisWindow {
  int start = 0;  // first grid index
  int count = 0;  // points, 0 for a step that is not a positive number
};

// The window of one axis: with automatic size the whole grid, otherwise
// [low, high] ordered and kept inside the grid, and its points inside it
// too whatever the rounding.
AxisWindow FitWindow(int automatic, double& low, double& high, int n, double delta) {
  AxisWindow w;
  // The negated comparison also rejects a NaN step.
  if (!(delta >= kFloatMin) || !std::isfinite(delta) || n < 1) return w;
  if (automatic) {
    w.count = n;
    return w;
  }
  // low and high are the caller's settings, so the reordering and clamping below are written back
  // into them.
  if (high < low) std::swap(low, high);
  const double last = (n - 1) * delta;
  low = std::clamp(low, 0.0, last);
  high = std::clamp(high, 0.0, last);
  // Example with n = 11, delta = 0.001, low = 0.0025 and high = 0.0071: start = int(2.5) = 2, and
  // count = int(4.6 + 1) = 5, so the window holds points 2 to 6.
  w.start = std::min(static_cast<int>(low / delta), n - 1);
  w.count = std::min(static_cast<int>((high - low) / delta + 1), n - w.start);
  return w;
}

// On bad_alloc the vector is left empty and false tells the caller to fail the build.
bool Allocate(std::vector<double>& a, std::size_t n) {
  try {
    a.assign(n, 0.0);
    return true;
  } catch (const std::bad_alloc&) {
    a.clear();
    return false;
  }
}

// Only grows the existing Zmin..Zmax over the finite window values and skips NaN and infinities.
// In modulus mode it uses absolute values and makes the range symmetric: values −3 and 2 give
// −3..3.
void WidenFieldRange(ViewSettings& s, const FieldScene& scene, const FieldFrame& frame) {
  for (int j = 0; j < scene.WindowNY; ++j) {
    const double* row = frame.values + static_cast<std::size_t>(scene.WindowRow0 + j) * frame.nX;
    for (int k = 0; k < scene.WindowNX; ++k) {
      const double v = row[scene.WindowColumn0 + k];
      if (!std::isfinite(v)) continue;
      if (s.DrawFieldModulFlag) {
        s.Zmax = std::max(s.Zmax, std::fabs(v));
      } else {
        s.Zmax = std::max(s.Zmax, v);
        s.Zmin = std::min(s.Zmin, v);
      }
    }
  }
  if (s.DrawFieldModulFlag) {
    // Keeps a modulus range open when every value is 0.
    if (s.Zmax < kFloatMin) s.Zmax = kFloatMin;
    s.Zmin = -s.Zmax;
  }
}

// Shrinks the scale of the shorter side of the X/Y window. For example, a width of 0.02 and a
// height of 0.01 give ScaleY = 0.5.
void SetProportion(const ViewSettings& s, FieldScene& scene) {
  scene.ScaleX = scene.ScaleY = 1.0;
  if (!s.Proportional) return;
  const double w = s.Xmax - s.Xmin;
  const double h = s.Ymax - s.Ymin;
  if (h > w) {
    scene.ScaleX = w / h;
  } else {
    scene.ScaleY = h / w;
  }
}

// Clamps the marker one grid step inside the window so that each of its four neighbours falls on a
// window point.
void PlaceMarker(ViewSettings& s, FieldScene& scene) {
  scene.MarkerPlaced = false;
  // The marker's neighbours need a point on each side.
  if (!scene.ValueMode || scene.WindowNX < 3 || scene.WindowNY < 3) return;
  const double d = scene.Delta;
  scene.MarkerX = std::min(std::max(scene.MarkerX, s.Xmin + d), s.Xmax - d);
  scene.MarkerY = std::min(std::max(scene.MarkerY, s.Ymin + d), s.Ymax - d);
  const SceneMapping map(s, scene);
  const int last = scene.WindowNX * scene.WindowNY - 1;
  // The clamp keeps every marker index inside the window arrays.
  auto at = [&](double x, double y) { return std::clamp(map.GridIndexInWindow(x, y), 0, last); };
  scene.MarkerLeft = at(scene.MarkerX - d, scene.MarkerY);
  scene.MarkerUp = at(scene.MarkerX, scene.MarkerY + d);
  scene.MarkerRight = at(scene.MarkerX + d, scene.MarkerY);
  scene.MarkerDown = at(scene.MarkerX, scene.MarkerY - d);
  scene.MarkerCentre = at(scene.MarkerX, scene.MarkerY);
  scene.MarkerPlaced = true;
}

void BuildInWindow(ViewSettings& s, FieldScene& scene, const FieldFrame& frame);

}  // namespace

// Opens a range narrower than kFloatMin around high. With low = high = 1e6, w is 1e-6 unless
// kFloatMin is larger, giving 1e6 − 1e-6 .. 1e6 + 1e-6.
void WidenZeroRange(double& low, double& high) {
  if (std::fabs(high - low) >= kFloatMin) return;
  // The float minimum alone vanishes next to a value far from 0.
  const double w = std::max(kFloatMin, std::fabs(high) * 1e-12);
  low = high - w;
  high = high + w;
}

void BuildFieldMesh(ViewSettings& s, FieldScene& scene, const FieldFrame& frame) {
  // The build may clamp, reorder or recompute the limits, so it works on a copy.
  ViewSettings built = s;
  BuildInWindow(built, scene, frame);
  scene.WindowXmin = built.Xmin;
  scene.WindowXmax = built.Xmax;
  scene.WindowYmin = built.Ymin;
  scene.WindowYmax = built.Ymax;
  const ViewSettings user = s;
  s = built;
  // On an axis of fixed size the caller's own limits come back as given. On an automatic axis the
  // computed 0 .. (n − 1)·delta limits stay.
  if (!user.FlXSize) {
    s.Xmin = user.Xmin;
    s.Xmax = user.Xmax;
  }
  if (!user.FlYSize) {
    s.Ymin = user.Ymin;
    s.Ymax = user.Ymax;
  }
}

namespace {

// The build in the window of s, which it keeps inside the grid.
void BuildInWindow(ViewSettings& s, FieldScene& scene, const FieldFrame& frame) {
  // After an earlier error the scene is left as it was.
  if (scene.Error.IsError()) return;
  scene.Delta = frame.delta;
  const int nX = frame.nX;
  const int nY = frame.nY;
  const AxisWindow columns = FitWindow(s.FlXSize, s.Xmin, s.Xmax, nX, scene.Delta);
  const AxisWindow rows = FitWindow(s.FlYSize, s.Ymin, s.Ymax, nY, scene.Delta);
  scene.WindowColumn0 = columns.start;
  scene.WindowNX = columns.count;
  scene.WindowRow0 = rows.start;
  scene.WindowNY = rows.count;
  if (scene.WindowNX < 2) return FailBuild(scene, "number of point along X axies < 2");
  if (scene.WindowNY < 2) return FailBuild(scene, "number of point along Y axies < 2");
  // Without values, the window is set but no arrays are built and no later build runs.
  if (!frame.values) return;

  const std::size_t points = static_cast<std::size_t>(scene.WindowNX) * scene.WindowNY;
  if (!Allocate(scene.FieldHeights, points))
    return FailBuild(scene, "allocation memory for double array");
  if (!Allocate(scene.VertexX, points) || !Allocate(scene.VertexY, points)) {
    return FailBuild(scene, "allocation memory for double array[" + std::to_string(points) + "]");
  }
  // An automatic axis always starts at 0 and spans the window points.
  if (s.FlXSize) {
    s.Xmin = 0.0;
    s.Xmax = (scene.WindowNX - 1) * scene.Delta;
  }
  if (s.FlYSize) {
    s.Ymin = 0.0;
    s.Ymax = (scene.WindowNY - 1) * scene.Delta;
  }
  // Widening comes before WidenZeroRange, so an empty range is opened only when the values left it
  // empty.
  if (s.FlZSize) WidenFieldRange(s, scene, frame);
  WidenZeroRange(s.Zmin, s.Zmax);
  SetProportion(s, scene);

  // The mapping is made after the limits, Z range and scales are final because it reads them.
  const SceneMapping map(s, scene);
  for (int j = 0; j < scene.WindowNY; ++j) {
    const double* row = frame.values + static_cast<std::size_t>(scene.WindowRow0 + j) * nX;
    for (int k = 0; k < scene.WindowNX; ++k) {
      // Points are stored row by row: index = k + WindowNX·j.
      const std::size_t i = k + static_cast<std::size_t>(scene.WindowNX) * j;
      scene.FieldHeights[i] = map.FieldToGLZ(row[scene.WindowColumn0 + k]);
      scene.VertexX[i] = map.GridXToGL(k);
      scene.VertexY[i] = map.GridYToGL(j);
    }
  }
  // The later builds read the window, limits and Delta set above.
  PlaceMarker(s, scene);
  BuildEpsMesh(s, scene);
  BuildTopologyCells(s, scene, frame.longUnitScale);
  SetLevelValues(s, scene);
}

}  // namespace

}  // namespace kor
