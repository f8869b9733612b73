#pragma once
// Phase blocks: several node passes in a row over the row bands with each
// band's rows read once from memory. Phase j of a block (0-based) updates
// row y from phase j-1's rows y-1 .. y+1, so a band can run its phases
// ahead on its own only on a shrinking set of rows (the trapezoid: one row
// less at each inner seam per phase); after a barrier the rows left at each
// seam between bands form a small diamond that one thread finishes. Both
// parts run their rows in skewed order (row r at phase 0, row r-1 at phase
// 1, ...), which keeps every read after the write it needs and before the
// write that replaces it, so each node gets the operands of the plain pass.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "solver/core/loop/row_bands.h"

namespace kor::core {

struct RowRange {
  int begin = 0;
  int end = 0;  // one past the last row; end <= begin: no row
};

// The deepest block the bands allow: each band at least two rows per phase,
// so that no seam's rows reach past a neighbouring band or meet the next
// seam's. At most wanted; 1 means the plain pass.
int FittingBlockDepth(const std::vector<RowBand>& bands, int wanted);

// The smallest state that phase blocks are for by default: a state below
// it stays in a last-level cache of today's processors, read from there at
// each pass, and the skewed order then costs more than it saves. (The
// systems' own cache figures are not to be trusted on virtual machines.)
constexpr int64_t kMinBlockedStateBytes = int64_t{32} << 20;

// Rows of band b that phase j updates before the barrier. The grid's first
// and last interior rows do not shrink: the border rows are not written.
RowRange TrapezoidRows(const std::vector<RowBand>& bands, int b, int j);

// Rows around the seam above band b (b < bands.size()-1) that phase j
// updates after the barrier.
RowRange SeamRows(const std::vector<RowBand>& bands, int b, int j);

// Calls row(y, j) for each phase j < depth and row y of rows(j), in the
// skewed order, rows(j) taken from one of the two functions above. Inlined
// whole, so that row keeps the vector width of the caller's build.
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
