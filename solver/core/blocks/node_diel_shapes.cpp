// Dielectric and METAL shapes of CKorVXHNodeDiel: node lists of boxes, ring
// sectors and polygons through the shape rasteriser, and METAL outlines.
//
// A shape that covers no grid node gives a valid empty block (no error).

#include <cmath>
#include <vector>

#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"
#include "solver/core/blocks/block_build_start.h"
#include "solver/core/blocks/block_lattice.h"
#include "solver/core/blocks/block_outline.h"
#include "solver/core/blocks/block_raster.h"
#include "solver/core/blocks/block_shape.h"
#include "solver/core/blocks/node_diel.h"

namespace kor::core {

using platform::FormatC;

namespace {

// A box or polygon whose columns times rows exceed this ends with "too big". The product is formed
// in double, so it cannot overflow.
constexpr double kMostBoxNodes = 144115188075855872.0;  // 2^57

// Range messages of the four clipped-box cells, in test order.
struct CellTexts {
  const char* xLow;
  const char* xHigh;
  const char* yLow;
  const char* yHigh;
};
constexpr CellTexts kBoxCellTexts = {"Very big Xmin for block %d", "Very big Xmax for block %d",
                                     "Very big Ymin for block %d", "Very big Ymax for block %d"};
// Every clip failure of a ring sector is reported as Rmax, whichever cell went out of range.
constexpr CellTexts kRingCellTexts = {"Very big Rmax for block %d", "Very big Rmax for block %d",
                                      "Very big Rmax for block %d", "Very big Rmax for block %d"};

// Drops any earlier list and reloads the link point from the entry, so x0 and y0 always match the
// block being built.
bool StartBuilder(CKorVXHNodeDiel& block, const CKorVXH_BlockList* entry) {
  if (!StartBlockBuild(entry, block.error)) return false;
  block.FreeNodes();
  block.x0 = entry->GetX0();
  block.y0 = entry->GetY0();
  return true;
}

// Clips the shape's box; false when the builder ends (error set, or the
// shape lies beside the grid: an empty block).
bool ClipShape(CKorVXHNodeDiel& block, const ShapeBounds& bounds, const CKorVXH_IndanParam& params,
               const CellTexts& texts, ClippedBox& box) {
  const char* text = nullptr;
  switch (ClipToGrid(bounds, params, box)) {
    case ClipFailure::kNone:
      return true;
    case ClipFailure::kXLowCell:
      text = texts.xLow;
      break;
    case ClipFailure::kXHighCell:
      text = texts.xHigh;
      break;
    case ClipFailure::kYLowCell:
      text = texts.yLow;
      break;
    case ClipFailure::kYHighCell:
      text = texts.yHigh;
      break;
    // A shape beside the grid ends the builder without error, which leaves a valid empty block.
    case ClipFailure::kEmptyX:
    case ClipFailure::kEmptyY:
      return false;
  }
  // Each message text takes one %d, the block number.
  block.error.SetErrorString(FormatC(text, block.blockNumber));
  return false;
}

// AllocateNodes only returns false; the message is added here.
bool Allocate(CKorVXHNodeDiel& block, int64_t count) {
  if (block.AllocateNodes(count)) return true;
  block.error.SetErrorString(FormatC("Not enought memory for block %d", block.blockNumber));
  return false;
}

// The nodes a shape covers, in column order, with their fill weights.
// Only a box reads the running flag (after each entry).
template <class Shape>
void ListShapeNodes(CKorVXHNodeDiel& block, const Shape& shape, const CKorVXH_IndanParam& params,
                    const CellTexts& texts) {
  ClippedBox box;
  if (!ClipShape(block, shape.Bounds(), params, texts, box)) return;
  // Shapes with local samples skip the size check; the "too big" limit applies only to the others.
  if constexpr (!Shape::kLocalSamples) {
    const double product = static_cast<double>(box.Columns()) * static_cast<double>(box.Rows());
    if (product > kMostBoxNodes) {
      block.error.SetErrorString(
          FormatC("Block %d is too big: %.0f nodes", block.blockNumber, product));
      return;
    }
  }
  BlockLattice lattice;
  // A lattice that cannot be built is reported as a memory failure.
  if (!BuildBlockLattice(box, Shape::kLocalSamples, block.x0, block.y0, params, lattice)) {
    block.error.SetErrorString(FormatC("Not enought memory for block %d", block.blockNumber));
    return;
  }
  // Counting first sizes the array exactly. A count of 0 leaves an empty block without error.
  const int64_t count = CountCoveredSamples(shape, lattice);
  if (count <= 0 || !Allocate(block, count)) return;
  int64_t i = 0;
  // i advances once per covered sample, matching the count CountCoveredSamples took from the same
  // lattice.
  ForEachCoveredSample(shape, lattice, [&](int, int, int64_t node, double weight) {
    SBlockNode& entry = block.nodes[i++];
    entry.node = node;
    entry.weight = weight;
    entry.values[0] = 0.0;
    if constexpr (!Shape::kLocalSamples) {
      // After cancel, the callback sets error and returns false; the entries filled so far stay in
      // the list.
      if (!block.IsRunning()) {
        block.error.SetErrorString(
            FormatC("User cancel calculated eps array thread in Block %d", block.blockNumber));
        return false;
      }
    }
    return true;
  });
}

bool CheckPolygonPoints(CKorVXHNodeDiel& block, const CKorVXH_BlockList* entry) {
  if (entry->GetPointsX() == nullptr) {
    block.error.SetError("Init pointer pX is NULL for block ");
    return false;
  }
  if (entry->GetPointsY() == nullptr) {
    block.error.SetError("Init pointer pY is NULL for block ");
    return false;
  }
  // Fewer than three points cannot enclose an area. The check comes before any use of the point
  // arrays.
  if (entry->GetPointCount() < 3) {
    block.error.SetError("Init nXY < 3 for block ");
    return false;
  }
  return true;
}

// Cell of an absolute coordinate; false when out of range.
bool OutlineCell(double value, bool plusHalf, int64_t& cell) {
  // plusHalf rounds a non-negative position to the nearest cell before the truncating cast;
  // without it the cell is the truncated value. The negated test also rejects NaN.
  const double c = value + (plusHalf ? 0.5 : 0.0);
  if (!(std::fabs(c) < kCellLimit)) return false;
  cell = static_cast<int64_t>(c);
  return true;
}

// Collects outline points as nodes (-1 beyond the grid box enlarged by
// DELTA/2), then squeezes the -1 entries out, keeping the order.
class OutlineList {
 public:
  OutlineList(CKorVXHNodeDiel& block, const CKorVXH_IndanParam& params)
      : block_(block), params_(params) {}
  // A zero or negative count fails without setting error, so a degenerate outline gives an empty
  // block.
  bool Allocate(int64_t count) { return count > 0 && kor::core::Allocate(block_, count); }
  void Add(double x, double y) {
    // Points beyond the allocated count are dropped, so writes never pass nodeCount.
    if (next_ >= block_.nodeCount) return;
    SBlockNode& entry = block_.nodes[next_++];
    // Points outside the grid box become -1 placeholders so the walk keeps its order; Squeeze
    // removes them afterwards.
    entry.node = IsOutsideGrid(params_, x, y) ? -1 : params_.NearestNode(x, y);
    entry.values[0] = 0.0;
    entry.weight = 0.0;
  }
  void Squeeze() {
    int64_t kept = 0;
    for (int64_t i = 0; i < next_; ++i) {
      // Compaction works in place: kept never passes i, so no entry is overwritten before it is
      // read.
      if (block_.nodes[i].node != -1) block_.nodes[kept++] = block_.nodes[i];
    }
    // nodeCount drops to the entries kept, and an outline lying wholly outside the grid releases
    // the array.
    block_.nodeCount = kept;
    if (kept == 0) block_.FreeNodes();
  }

 private:
  CKorVXHNodeDiel& block_;
  const CKorVXH_IndanParam& params_;
  int64_t next_ = 0;
};

}  // namespace

const CKorLibError& CKorVXHNodeDiel::BuildRectDiel(const CKorVXH_BlockList* entry,
                                                   const CKorVXH_IndanParam& params,
                                                   const std::string& folder) {
  if (!StartBuilder(*this, entry)) return error;
  // The permittivity file is written before rasterising, so a write failure ends the build before
  // any node is listed.
  WriteEpsFileCounted(entry, params, folder);
  if (error.IsError()) return error;
  const BoxShape shape(x0, y0, entry->GetXmin(), entry->GetXmax(), entry->GetYmin(),
                       entry->GetYmax());
  ListShapeNodes(*this, shape, params, kBoxCellTexts);
  return error;
}

const CKorLibError& CKorVXHNodeDiel::BuildCircleDiel(const CKorVXH_BlockList* entry,
                                                     const CKorVXH_IndanParam& params) {
  if (!StartBuilder(*this, entry)) return error;
  const RingSectorShape shape(x0, y0, entry->GetXmin(), entry->GetXmax(), entry->GetYmin(),
                              entry->GetYmax());
  ListShapeNodes(*this, shape, params, kRingCellTexts);
  return error;
}

const CKorLibError& CKorVXHNodeDiel::BuildPolygonDiel(const CKorVXH_BlockList* entry,
                                                      const CKorVXH_IndanParam& params) {
  if (!StartBuilder(*this, entry) || !CheckPolygonPoints(*this, entry)) return error;
  const PolygonShape shape(x0, y0, entry->GetPointsX(), entry->GetPointsY(),
                           entry->GetPointCount());
  ListShapeNodes(*this, shape, params, kBoxCellTexts);
  return error;
}

const CKorLibError& CKorVXHNodeDiel::BuildRectMetal(const CKorVXH_BlockList* entry,
                                                    const CKorVXH_IndanParam& params) {
  if (!StartBuilder(*this, entry)) return error;
  const BoxShape shape(x0, y0, entry->GetXmin(), entry->GetXmax(), entry->GetYmin(),
                       entry->GetYmax());
  ClippedBox box;
  if (!ClipShape(*this, shape.Bounds(), params, kBoxCellTexts, box)) return error;
  const int64_t columns = box.Columns();
  const int64_t rows = box.Rows();
  // The bottom and top rows take columns entries each, and the two sides take rows - 1 each.
  // Example: columns = 4 and rows = 3 give 8 + 4 = 12 entries.
  if (!Allocate(*this, 2 * columns + 2 * rows - 2)) return error;
  const double d = params.GetDelta();
  int64_t i = 0;
  auto put = [&](double x, double y) {
    SBlockNode& e = nodes[i++];
    e.node = params.NearestNode(x, y);
    e.values[0] = 0.0;
    // Every outline node of a METAL box carries weight 1.
    e.weight = 1.0;
  };
  for (double y : {box.ylo, box.yhi}) {
    double x = box.xlo;
    for (int64_t j = 0; j < columns; ++j, x += d) put(x, y);
  }
  // For a one-row box the side loops are skipped, which matches the count 2 * columns.
  if (rows > 1) {
    for (double x : {box.xlo, box.xhi}) {
      double y = box.ylo;
      for (int64_t k = 0; k < rows - 1; ++k, y += d) put(x, y);
    }
  }
  return error;
}

const CKorLibError& CKorVXHNodeDiel::BuildPolygonMetal(const CKorVXH_BlockList* entry,
                                                       const CKorVXH_IndanParam& params) {
  if (!StartBuilder(*this, entry) || !CheckPolygonPoints(*this, entry)) return error;
  double xMin, xMax, yMin, yMax;
  params.GetBounds(xMin, xMax, yMin, yMax);
  const double d = params.GetDelta();
  const int count = entry->GetPointCount();
  const double* px = entry->GetPointsX();
  const double* py = entry->GetPointsY();
  std::vector<int64_t> cellX(count), cellY(count);
  for (int i = 0; i < count; ++i) {
    // Each vertex is taken relative to the link point and rounded to its nearest cell through
    // plusHalf.
    if (!OutlineCell((x0 + px[i] - xMin) / d, true, cellX[i])) {
      error.SetErrorString(FormatC("Very big Xmin for block %d", blockNumber));
      return error;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (!OutlineCell((y0 + py[i] - yMin) / d, true, cellY[i])) {
      error.SetErrorString(FormatC("Very big Ymin for block %d", blockNumber));
      return error;
    }
  }
  // The length is the sum of the x and y cell steps between consecutive vertices, which sizes the
  // list; Add ignores any point beyond it. Example: cells (0,0), (3,0) and (3,2) give 3 + 2 = 5.
  int64_t length = 0;
  for (int i = 1; i < count; ++i) {
    length += std::llabs(cellX[i] - cellX[i - 1]) + std::llabs(cellY[i] - cellY[i - 1]);
  }
  OutlineList list(*this, params);
  if (!list.Allocate(length)) return error;
  for (int i = 1; i < count; ++i) {
    ForEachStaircasePoint(x0 + px[i - 1], y0 + py[i - 1], cellX[i] - cellX[i - 1],
                          cellY[i] - cellY[i - 1], d, [&](double x, double y) { list.Add(x, y); });
  }
  list.Squeeze();
  return error;
}

const CKorLibError& CKorVXHNodeDiel::BuildCircleMetal(const CKorVXH_BlockList* entry,
                                                      const CKorVXH_IndanParam& params) {
  if (!StartBuilder(*this, entry)) return error;
  double xMin, xMax, yMin, yMax;
  params.GetBounds(xMin, xMax, yMin, yMax);
  const double d = params.GetDelta();
  const double rMin = entry->GetXmin(), rMax = entry->GetXmax();
  const double phiMin = entry->GetYmin(), phiMax = entry->GetYmax();
  // Corners: [0] Rmin at FImin, [1] Rmax at FImin, [2] Rmin at FImax, [3] Rmax at FImax.
  double cx[4], cy[4];
  int64_t cellX[4], cellY[4];
  const double radius[4] = {rMin, rMax, rMin, rMax};
  const double angle[4] = {phiMin, phiMin, phiMax, phiMax};
  for (int i = 0; i < 4; ++i) {
    cx[i] = x0 + radius[i] * std::cos(angle[i]);
    cy[i] = y0 + radius[i] * std::sin(angle[i]);
  }
  for (int i = 0; i < 4; ++i) {
    // Corner cells are truncated, not rounded (plusHalf is false).
    if (!OutlineCell((cx[i] - xMin) / d, false, cellX[i])) {
      error.SetErrorString(FormatC("Very big Xmin for block %d", blockNumber));
      return error;
    }
    if (!OutlineCell((cy[i] - yMin) / d, false, cellY[i])) {
      error.SetErrorString(FormatC("Very big Ymin for block %d", blockNumber));
      return error;
    }
  }
  // Arc point counts 2 * int(span * R / d + 1), checked before conversion.
  const double innerCount = 2 * std::trunc((phiMax - phiMin) * rMin / d + 1);
  const double outerCount = 2 * std::trunc((phiMax - phiMin) * rMax / d + 1);
  // The 4e18 bound keeps each count, and the sum of both counts with the edge lengths, inside
  // int64. Example: a span of 1 rad, rMin 0.01 and d 0.005 give 2 * trunc(3) = 6 inner points.
  if (!(innerCount < 4.0e18 && outerCount < 4.0e18 && innerCount > -4.0e18 &&
        outerCount > -4.0e18)) {
    error.SetErrorString(FormatC("Not enought memory for block %d", blockNumber));
    return error;
  }
  const int64_t c = static_cast<int64_t>(innerCount);
  const int64_t e = static_cast<int64_t>(outerCount);
  // The length is the cell steps of the two radial edges plus both arc point counts.
  const int64_t length = std::llabs(cellY[1] - cellY[0]) + std::llabs(cellX[1] - cellX[0]) +
                         std::llabs(cellY[3] - cellY[2]) + std::llabs(cellX[3] - cellX[2]) + c + e;
  OutlineList list(*this, params);
  if (!list.Allocate(length)) return error;
  auto add = [&](double x, double y) { list.Add(x, y); };
  // The radial edges run at FImin (corner 0 to 1) and at FImax (corner 2 to 3).
  ForEachStaircasePoint(cx[0], cy[0], cellX[1] - cellX[0], cellY[1] - cellY[0], d, add);
  ForEachStaircasePoint(cx[2], cy[2], cellX[3] - cellX[2], cellY[3] - cellY[2], d, add);
  auto arc = [&](int64_t points, double r) {
    // The angle step is span / (points - 2); with fewer than three points, every point sits at
    // phiMin.
    const double step = points >= 3 ? (phiMax - phiMin) / static_cast<double>(points - 2) : 0.0;
    for (int64_t j = 0; j < points; ++j) {
      const double phi = phiMin + static_cast<double>(j) * step;
      add(x0 + r * std::cos(phi), y0 + r * std::sin(phi));
    }
  };
  arc(c, rMin);
  arc(e, rMax);
  // Placeholders for points outside the grid are removed only after both edges and both arcs are
  // listed.
  list.Squeeze();
  return error;
}

}  // namespace kor::core
