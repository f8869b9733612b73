/*
 * Groups the positions of a node list by grid row with a stable counting sort: rowStart_ gets each
 * row's offset into order_, so ForEach walks one row range's positions in list order.
 */
#include "solver/core/loop/node_rows.h"

namespace kor::core {

void NodeRows::Build(const int64_t* nodes, size_t count, int nX, int nY) {
  count_ = count;
  order_.assign(count, 0);
  rowStart_.assign(static_cast<size_t>(std::max(nY, 0)) + 1, 0);
  if (nX <= 0 || nY <= 0) return;
  auto rowOf = [&](int64_t n) { return static_cast<int>(std::clamp<int64_t>(n / nX, 0, nY - 1)); };
  // A counting sort: stable, so each row keeps the list order.
  for (size_t i = 0; i < count; ++i) ++rowStart_[rowOf(nodes[i]) + 1];
  // Prefix sums turn the counts, kept one slot ahead, into each row's first slot, so rowStart_[nY]
  // ends equal to count.
  for (int r = 0; r < nY; ++r) rowStart_[r + 1] += rowStart_[r];
  std::vector<uint32_t> next(rowStart_.begin(), rowStart_.end() - 1);
  for (size_t i = 0; i < count; ++i) order_[next[rowOf(nodes[i])]++] = static_cast<uint32_t>(i);
}

}  // namespace kor::core
