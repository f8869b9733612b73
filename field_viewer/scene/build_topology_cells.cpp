/*
 * Turns the boundary outlines of the scene into parallel per-corner arrays of drawing coordinates
 * for cells near the field window, plus one label position per shown input. The first pass over
 * the outlines counts the shown, visible cells and inputs so that the arrays can be reserved. The
 * second pass fills them in the same outline and cell order, keeping CellKind and the eight corner
 * arrays index-aligned. BuildTopologySizes runs last, on the filled arrays.
 */
#include <algorithm>
#include <new>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/scene_mapping.h"

namespace kor {

namespace {

bool IsInput(int kind) {
  return kind >= 102 && kind <= 105;
}

// Each of the eight corner arrays must be non-null for an outline's cells to be used.
bool HasCorners(const CKorBoundaryTpl& o) {
  return o.GetCellX1() && o.GetCellX2() && o.GetCellX3() && o.GetCellX4() && o.GetCellY1() &&
         o.GetCellY2() && o.GetCellY3() && o.GetCellY4();
}

// The window enlarged by 1.1 grid steps on every side, open.
struct VisibleArea {
  // Example: with Xmin 0, Xmax 0.01 and delta 0.001 the area spans −0.0011 .. 0.0111 in x. The
  // bounds are strict, so a corner exactly on them is outside.
  double x0, x1, y0, y1;
  VisibleArea(const ViewSettings& s, double delta)
      : x0(s.Xmin - 1.1 * delta),
        x1(s.Xmax + 1.1 * delta),
        y0(s.Ymin - 1.1 * delta),
        y1(s.Ymax + 1.1 * delta) {}
  bool Contains(double x, double y) const { return x0 < x && x < x1 && y0 < y && y < y1; }
  // A cell is kept when its rectangle overlaps the area, so an edge that
  // crosses the whole window without a corner inside it is kept too.
  bool ContainsCell(const CKorBoundaryTpl& o, int c) const {
    const double xs[4] = {o.GetCellX1()[c], o.GetCellX2()[c], o.GetCellX3()[c], o.GetCellX4()[c]};
    const double ys[4] = {o.GetCellY1()[c], o.GetCellY2()[c], o.GetCellY3()[c], o.GetCellY4()[c]};
    if (Contains(xs[0], ys[0]) || Contains(xs[1], ys[1]) || Contains(xs[2], ys[2]) ||
        Contains(xs[3], ys[3]))
      return true;
    // The bounding-rectangle overlap keeps a cell spanning −1 .. 1 whose corners all lie outside
    // the area.
    const auto [left, right] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
    const auto [bottom, top] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
    return left < x1 && right > x0 && bottom < y1 && top > y0;
  }
};

// The eight corner arrays: x1..x4, then y1..y4.
std::vector<double>* CornerArrays(FieldScene& scene, int n) {
  // n runs from 0 to 7, and entries n and 4 + n hold the x and y of the same corner.
  std::vector<double>* all[8] = {&scene.CellX1, &scene.CellX2, &scene.CellX3, &scene.CellX4,
                                 &scene.CellY1, &scene.CellY2, &scene.CellY3, &scene.CellY4};
  return all[n];
}

void FreeCells(FieldScene& scene) {
  for (int n = 0; n < 8; ++n) CornerArrays(scene, n)->clear();
  scene.CellKind.clear();
  scene.InputLabelX.clear();
  scene.InputLabelY.clear();
}

}  // namespace

bool IsKindShown(const ViewSettings& s, int kind) {
  if (kind == 0) return s.BoundaryEps;
  if (kind == 100) return s.BoundaryAbsorber;
  if (kind == 101) return s.BoundaryMetal;
  if (IsInput(kind)) return s.BoundaryInput;
  if (kind == 107) return s.BoundaryMagnetic;
  return false;
}

void BuildTopologyCells(const ViewSettings& s, FieldScene& scene, double longUnitScale) {
  // An early return here keeps the previous cell arrays, because FreeCells has not run yet.
  if (scene.Error.IsError() || (!s.TopologyLine && !s.TopologySurface) || scene.Outlines.empty())
    return;
  const VisibleArea area(s, scene.Delta);
  int inputs = 0;
  std::size_t cells = 0;
  for (const CKorBoundaryTpl& o : scene.Outlines) {
    if (!IsKindShown(s, o.GetKind())) continue;
    if (IsInput(o.GetKind())) ++inputs;
    if (!HasCorners(o)) continue;
    for (int c = 0; c < o.GetCellCount(); ++c) cells += area.ContainsCell(o, c) ? 1 : 0;
  }
  FreeCells(scene);
  scene.InputCount = inputs;
  // With no visible cell the arrays stay empty, no label is kept and the sizes are not rebuilt.
  if (cells < 1) {
    scene.InputCount = 0;
    return;
  }
  // Reserving the counted sizes lets the pushes below run without reallocating. A failure clears
  // everything and records the error.
  try {
    scene.InputLabelX.reserve(inputs);
    scene.InputLabelY.reserve(inputs);
    scene.CellKind.reserve(cells);
    for (int n = 0; n < 8; ++n) CornerArrays(scene, n)->reserve(cells);
  } catch (const std::bad_alloc&) {
    FreeCells(scene);
    scene.InputCount = 0;
    return FailBuild(scene, "memory allocation error for topology array");
  }
  const SceneMapping map(s, scene);
  for (const CKorBoundaryTpl& o : scene.Outlines) {
    if (!IsKindShown(s, o.GetKind()) || !HasCorners(o)) continue;
    const double* x[4] = {o.GetCellX1(), o.GetCellX2(), o.GetCellX3(), o.GetCellX4()};
    const double* y[4] = {o.GetCellY1(), o.GetCellY2(), o.GetCellY3(), o.GetCellY4()};
    // The label sits at the middle of the input's first cell, seen or not.
    if (IsInput(o.GetKind())) {
      // Averages the four corners of cell 0. Corners at −0.4, −0.4, 0.4 and 0.4 place the label at
      // 0.
      scene.InputLabelX.push_back(map.WorldXToGL((x[0][0] + x[1][0] + x[2][0] + x[3][0]) / 4.0));
      scene.InputLabelY.push_back(map.WorldYToGL((y[0][0] + y[1][0] + y[2][0] + y[3][0]) / 4.0));
    }
    for (int c = 0; c < o.GetCellCount(); ++c) {
      if (!area.ContainsCell(o, c)) continue;
      // One kind is pushed per kept cell, so CellKind[c] describes corner entry c in all eight
      // arrays.
      scene.CellKind.push_back(o.GetKind());
      for (int n = 0; n < 4; ++n) {
        CornerArrays(scene, n)->push_back(map.WorldXToGL(x[n][c]));
        CornerArrays(scene, 4 + n)->push_back(map.WorldYToGL(y[n][c]));
      }
    }
  }
  // An input without corner arrays has no label.
  scene.InputCount = static_cast<int>(scene.InputLabelX.size());
  // The sizes are built from the arrays just filled.
  BuildTopologySizes(s, scene, longUnitScale);
}

}  // namespace kor
