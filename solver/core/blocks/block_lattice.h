#pragma once
// BlockLattice: the sample lattice of a block on the grid. A shape's
// bounding box is clipped to the grid box [X_MIN, X_MAX] x [Y_MIN, Y_MAX];
// its corners give cells (v - MIN) / DELTA + 0.5, truncated; column j lies
// at xlo + j*DELTA and row k at ylo + k*DELTA, so the lattice follows the
// clipped box, not the grid nodes. Each sample stands for the grid node
// nearest to it, which is columnNode[j] + rowNode[k] (the nearest node of a
// point depends on x and y separately).
//
// The lattice knows nothing of blocks or texts: the builders map a
// ClipFailure to their own message.

#include <cstdint>
#include <vector>

#include "solver/core/blocks/block_shape.h"

namespace kor {
class CKorVXH_IndanParam;
}  // namespace kor

namespace kor::core {

enum class ClipFailure {
  kNone,
  kXLowCell,  // a cell value out of range (kCellLimit), in this test order
  kXHighCell,
  kYLowCell,
  kYHighCell,
  kEmptyX,  // ixhi < ixlo: the shape lies beside the grid
  kEmptyY,
};

struct ClippedBox {
  double xlo = 0.0, xhi = 0.0, ylo = 0.0, yhi = 0.0;
  int32_t ixlo = 0, ixhi = 0, iylo = 0, iyhi = 0;
  int64_t Columns() const { return static_cast<int64_t>(ixhi) - ixlo + 1; }
  int64_t Rows() const { return static_cast<int64_t>(iyhi) - iylo + 1; }
};

// Clips bounds to the grid and takes the cells. Returns the first failure.
ClipFailure ClipToGrid(const ShapeBounds& bounds, const CKorVXH_IndanParam& params,
                       ClippedBox& box);

struct BlockLattice {
  double delta = 0.0;
  ClippedBox box;
  int32_t columns = 0;
  int32_t rows = 0;
  // Sample positions in the shape's coordinates (global for a box; relative
  // to the link point, advanced by repeated addition, for the others).
  std::vector<double> sampleX, sampleY;
  // Nearest grid node of each column in row 0, and of each row's column 0.
  std::vector<int64_t> columnNode, rowNode;
  // Whether the column's (row's) global position lies within the grid box
  // enlarged by DELTA/2: with the node test, IsInsideGrid of the sample.
  std::vector<uint8_t> columnInGrid, rowInGrid;
  // Node positions relative to the link point (the evaluation arguments).
  std::vector<double> nodeX, nodeY;
  int64_t gridNodeCount = 0;  // nX * nY

  int64_t NodeOf(int j, int k) const { return columnNode[j] + rowNode[k]; }
  bool InGrid(int j, int k) const {
    if (!columnInGrid[j] || !rowInGrid[k]) return false;
    const int64_t n = NodeOf(j, k);
    return n >= 0 && n < gridNodeCount;
  }
  // True when distinct columns (rows) have distinct, increasing nodes.
  bool NodesStrictlyIncreasing() const;
};

// Builds the lattice of a clipped box for samples in global (localSamples
// false) or link-relative coordinates. Returns false when the lattice is too
// large to hold (more than 2^31-1 columns or rows, or no memory).
bool BuildBlockLattice(const ClippedBox& box, bool localSamples, double x0, double y0,
                       const CKorVXH_IndanParam& params, BlockLattice& lattice);

}  // namespace kor::core
