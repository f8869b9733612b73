#pragma once
// NodeRows: the positions of a node list grouped by grid row, so that a
// band of the pool can walk the nodes of its own rows (in list order within
// a row). Nodes outside the grid count to its first or last row.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "solver/core/grid/row_bands.h"

namespace kor::core {

// Every row of any grid: the range a whole hook method walks.
inline constexpr RowRange kEveryRow{std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max()};

class NodeRows {
 public:
  NodeRows() = default;
  // A list of count positions, not yet grouped (Build): kEveryRow walks it.
  explicit NodeRows(size_t count) : count_(count) {}
  NodeRows(const int64_t* nodes, size_t count, int nX, int nY) { Build(nodes, count, nX, nY); }
  void Build(const int64_t* nodes, size_t count, int nX, int nY);

  // f(i) for every list position i whose node lies in rows; for kEveryRow
  // every position in list order, grouped or not.
  template <class F>
  void ForEach(RowRange rows, F&& f) const {
    if (rows.begin == kEveryRow.begin && rows.end == kEveryRow.end) {
      for (size_t i = 0; i < count_; ++i) f(i);
      return;
    }
    const int last = static_cast<int>(rowStart_.size()) - 1;
    const int b = std::clamp(rows.begin, 0, std::max(last, 0));
    const int e = std::clamp(rows.end, 0, std::max(last, 0));
    if (e <= b) return;
    for (uint32_t at = rowStart_[b]; at < rowStart_[e]; ++at) f(static_cast<size_t>(order_[at]));
  }

 private:
  size_t count_ = 0;
  std::vector<uint32_t> order_;     // list positions by row
  std::vector<uint32_t> rowStart_;  // nY + 1 offsets into order_
};

}  // namespace kor::core
