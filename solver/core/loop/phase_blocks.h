#pragma once
// Phase blocks: several node passes in a row over the row bands with each
// band's rows read once from memory. Phase j of a block (0-based) updates
// row y from phase j-1's rows y-1 .. y+1, so a band can run its phases
// ahead on its own only on a shrinking set of rows (a tile: one row less
// at each side that borders other work, per phase). After a barrier the
// rows left at each seam between two tiles form a small diamond that one
// thread finishes. Tiles and seams run their rows in skewed order (row r
// at phase 0, row r-1 at phase 1, ...), which keeps every read after the
// write it needs and before the write that replaces it, so each node gets
// the operands of the plain pass.
//
// Nodes that hooks read or write form zones: rows across the grid, or
// strips of columns along the left and right sides. No tile covers them;
// tiles and seams stop short of the strips as they do of row zones (a
// column less per phase). Last, the calling thread steps the zones phase
// after phase with the hooks around each pass, the zones growing by a row
// or column per phase into what the tiles left. Tiles never read a zone
// node written in the block, and when the hooks of phase j run, every
// node outside the zones already holds level j in its slot, so hooks that
// only read the written level (field frames, accumulators) see what the
// plain pass shows.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "solver/core/grid/row_bands.h"

namespace kor::core {

// Rows a band updates before the barrier: begin .. end at phase 0, one
// row less per phase at each side that borders a seam or a zone.
struct BlockTile {
  int begin = 0;
  int end = 0;
  bool shrinkBelow = false;
  bool shrinkAbove = false;
  RowRange RowsAt(int j) const {
    return {shrinkBelow ? begin + j : begin, shrinkAbove ? end - j : end};
  }
};

// Rows the calling thread updates with the hooks: begin .. end at phase 0,
// a row more per phase at each side that borders a tile.
struct BlockZone {
  int begin = 0;
  int end = 0;
  bool growBelow = false;
  bool growAbove = false;
  RowRange RowsAt(int j) const {
    return {growBelow ? begin - j : begin, growAbove ? end + j : end};
  }
};

// The rows around the seam at row `seam` that phase j updates after the
// barrier.
inline RowRange SeamRowsAt(int seam, int j) {
  return {seam - j, seam + j};
}

// The columns of the tiles and seams, a column less per phase at a side
// with a strip, and the strips (columns 1 .. nX-2 beyond them).
struct BlockColumns {
  int begin = 1;
  int end = 1;
  int last = 1;  // nX - 1: one past the last interior column
  bool stripLeft = false;
  bool stripRight = false;
  ColumnRange At(int j) const {
    return {stripLeft ? begin + j : begin, stripRight ? end - j : end};
  }
  ColumnRange LeftStripAt(int j) const { return {1, stripLeft ? begin + j : 1}; }
  ColumnRange RightStripAt(int j) const { return {stripRight ? end - j : last, last}; }
};

// Who updates what in a block. depth 1: no blocks (the plain pass).
struct BlockPlan {
  int depth = 1;
  std::vector<std::vector<BlockTile>> tiles;  // per band
  std::vector<std::vector<int>> seams;        // per band: rows of the seams it finishes
  std::vector<BlockZone> zones;               // row zones, ascending
  BlockColumns columns;
};

// The plan for a grid of nX x nY nodes, bandCount bands and blocks of up to
// wantedDepth passes. hookRegions: the nodes hooks read or write (any
// order, may overlap or reach past the grid). A region within the quarter
// of the columns along a side makes a strip, any other its rows a zone.
// Depth 1 when the tiles would be too low or narrow for two passes, when
// no node is left for a tile, or, with limitZones, when the zones and
// what they grow into exceed a share of the nodes that one thread can
// step without holding the others up.
BlockPlan MakeBlockPlan(int nX, int nY, int bandCount, int wantedDepth,
                        const std::vector<NodeRegion>& hookRegions, bool limitZones);

// At most the nodes one pass of the zones and strips updates.
int64_t ZoneNodesPerPass(const BlockPlan& plan, int nX, int nY);

// The smallest state that phase blocks are for by default: a state below
// it stays in a last-level cache of today's processors, read from there at
// each pass, and the skewed order then costs more than it saves. (The
// systems' own cache figures are not to be trusted on virtual machines.)
constexpr int64_t kMinBlockedStateBytes = int64_t{32} << 20;

// Calls row(y, j) for each phase j < depth and row y of rows(j), in the
// skewed order. Inlined whole, so that row keeps the vector width of the
// caller's build.
template <class Rows, class Row>
[[gnu::always_inline]] inline void ForSkewedRows(int depth, Rows rows, Row row) {
  int low = rows(0).begin, high = rows(0).end;
  for (int j = 1; j < depth; ++j) {
    const RowRange r = rows(j);
    if (r.begin < r.end) {
      low = std::min(low, r.begin + j);
      high = std::max(high, r.end + j);
    }
  }
  for (int r = low; r < high; ++r)
    for (int j = 0; j < depth; ++j) {
      const RowRange range = rows(j);
      const int y = r - j;
      if (y >= range.begin && y < range.end) row(y, j);
    }
}

}  // namespace kor::core
