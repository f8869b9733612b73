// Clipping a shape's box to the grid and laying out its sample lattice.

#include "solver/core/blocks/block_lattice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "foundation/sections/indan_param.h"

namespace kor::core {

namespace {

// Cell of v along an axis starting at lo: (v - lo)/d + 0.5 truncated; false
// when out of range (or not a number).
bool Cell(double v, double lo, double d, int32_t& cell) {
  // Example: v = 0.26, lo = 0, d = 0.1 gives 2.6 + 0.5 = 3.1, so cell 3; the cast truncates
  // towards zero.
  const double value = (v - lo) / d + 0.5;
  // The negated test also rejects NaN, and keeps the cast below within int32 range.
  if (!(std::fabs(value) < kCellLimit)) return false;
  cell = static_cast<int32_t>(value);
  return true;
}

}  // namespace

ClipFailure ClipToGrid(const ShapeBounds& bounds, const CKorVXH_IndanParam& params,
                       ClippedBox& box) {
  double xMin, xMax, yMin, yMax;
  params.GetBounds(xMin, xMax, yMin, yMax);
  const double d = params.GetDelta();
  // The intersection of the shape's bounds with the grid box; an empty intersection is caught by
  // the ordering tests below.
  box.xlo = std::max(xMin, bounds.xMin);
  box.xhi = std::min(xMax, bounds.xMax);
  box.ylo = std::max(yMin, bounds.yMin);
  box.yhi = std::min(yMax, bounds.yMax);
  if (!Cell(box.xlo, xMin, d, box.ixlo)) return ClipFailure::kXLowCell;
  if (!Cell(box.xhi, xMin, d, box.ixhi)) return ClipFailure::kXHighCell;
  if (!Cell(box.ylo, yMin, d, box.iylo)) return ClipFailure::kYLowCell;
  if (!Cell(box.yhi, yMin, d, box.iyhi)) return ClipFailure::kYHighCell;
  // Emptiness is tested only after all four cells are taken, so an out-of-range cell is reported
  // first.
  if (box.ixhi < box.ixlo) return ClipFailure::kEmptyX;
  if (box.iyhi < box.iylo) return ClipFailure::kEmptyY;
  return ClipFailure::kNone;
}

// Only neighbouring entries are compared; two adjacent columns (rows) nearest the same node give
// false.
bool BlockLattice::NodesStrictlyIncreasing() const {
  for (int j = 1; j < columns; ++j) {
    if (!(columnNode[j] > columnNode[j - 1])) return false;
  }
  for (int k = 1; k < rows; ++k) {
    if (!(rowNode[k] > rowNode[k - 1])) return false;
  }
  return true;
}

bool BuildBlockLattice(const ClippedBox& box, bool localSamples, double x0, double y0,
                       const CKorVXH_IndanParam& params, BlockLattice& lattice) {
  const int64_t columns = box.Columns();
  const int64_t rows = box.Rows();
  // The counts come from int32 cell differences in 64 bits; this bound keeps the int32 casts below
  // exact.
  if (columns < 1 || rows < 1 || columns > std::numeric_limits<int32_t>::max() ||
      rows > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  double xMin, xMax, yMin, yMax;
  params.GetBounds(xMin, xMax, yMin, yMax);
  const double d = params.GetDelta();
  const double half = d / 2;
  lattice.delta = d;
  lattice.box = box;
  lattice.columns = static_cast<int32_t>(columns);
  lattice.rows = static_cast<int32_t>(rows);
  // Multiplied in 64 bits so a large nX * nY does not overflow int.
  lattice.gridNodeCount = static_cast<int64_t>(params.GetNX()) * params.GetNY();
  // On bad_alloc the lattice is left partly filled and false is returned.
  try {
    lattice.sampleX.resize(columns);
    lattice.columnNode.resize(columns);
    lattice.columnInGrid.resize(columns);
    lattice.nodeX.resize(columns);
    lattice.sampleY.resize(rows);
    lattice.rowNode.resize(rows);
    lattice.rowInGrid.resize(rows);
    lattice.nodeY.resize(rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Global samples are xlo + j*d; link-relative ones start at xlo - x0 and
  // grow by repeated addition, as the shape tests expect.
  double s = box.xlo - x0;
  for (int64_t j = 0; j < columns; ++j) {
    double globalX;
    if (localSamples) {
      lattice.sampleX[j] = s;
      globalX = x0 + s;
      s += d;
    } else {
      globalX = box.xlo + static_cast<double>(j) * d;
      lattice.sampleX[j] = globalX;
    }
    // Nodes of columns are taken at yMin and those of rows at xMin, so NodeOf can add a column's
    // node and a row's node.
    const int64_t node = params.NearestNode(globalX, yMin);
    lattice.columnNode[j] = node;
    // A negative node counts as outside the grid, as does a position beyond the box enlarged by
    // DELTA/2.
    lattice.columnInGrid[j] = node >= 0 && globalX >= xMin - half && globalX <= xMax + half;
    // Node positions are always relative to the link point, even when the samples are global.
    lattice.nodeX[j] = params.NodeX(node) - x0;
  }
  s = box.ylo - y0;
  for (int64_t k = 0; k < rows; ++k) {
    double globalY;
    if (localSamples) {
      lattice.sampleY[k] = s;
      globalY = y0 + s;
      s += d;
    } else {
      globalY = box.ylo + static_cast<double>(k) * d;
      lattice.sampleY[k] = globalY;
    }
    const int64_t node = params.NearestNode(xMin, globalY);
    lattice.rowNode[k] = node;
    lattice.rowInGrid[k] = node >= 0 && globalY >= yMin - half && globalY <= yMax + half;
    lattice.nodeY[k] = params.NodeY(node) - y0;
  }
  return true;
}

}  // namespace kor::core
