#pragma once
// BlockMediumView: the medium sum columns of a step as the block builders
// see them (borrowed from NodeMedium<Mode>; one column per medium quantity,
// X-mode g, N, Y, S, B; H-mode g only).
//
// Overlapping blocks: every block adds its value times its fill weight into
// the nodes it covers, in block order. AddMediumValue is that one rule; the
// node-by-node builders and the parallel fill both go through it, so a node
// covered by several blocks holds the same sum on either path.

#include <cstdint>

#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"

namespace kor::core {

// Most the 32-bit memory field of a block-list entry holds; larger figures
// are stored as this value.
inline constexpr int64_t kBlockMemoryFigureLimit = 2147483647;

// The memory figure of a block-list entry in a mode: the record's bytes
// plus a node entry's bytes per listed node, saturated at the limit.
struct BlockMemorySize {
  int64_t recordBytes = 0;
  int64_t nodeBytes = 0;

  int32_t Figure(int64_t nodes) const {
    if (nodes > (kBlockMemoryFigureLimit - recordBytes) / nodeBytes)
      return static_cast<int32_t>(kBlockMemoryFigureLimit);
    return static_cast<int32_t>(recordBytes + nodes * nodeBytes);
  }
};

template <class Mode>
inline constexpr BlockMemorySize kBlockMemoryOf{Mode::kBlockRecordBytes, Mode::kBlockNodeBytes};

struct BlockMediumView {
  static constexpr int kMaxColumns = 5;
  double* columns[kMaxColumns] = {};
  int columnCount = 0;
  int64_t nodeCount = 0;  // nX * nY
  // How the mode counts a block's memory.
  BlockMemorySize memory = kBlockMemoryOf<XModeTraits>;

  bool IsValid() const { return columnCount > 0 && columns[0] != nullptr; }
  // The column of a slot, or null when the mode has no such column.
  double* Column(int slot) const {
    return slot >= 0 && slot < columnCount ? columns[slot] : nullptr;
  }

  template <class Mode>
  static BlockMediumView Of(kor::core::NodeMedium<Mode>& medium) {
    BlockMediumView view;
    view.memory = kBlockMemoryOf<Mode>;
    if (!medium.HasSumColumns()) return view;
    view.columnCount = Mode::kMediumSumCount;
    for (int s = 0; s < view.columnCount && s < kMaxColumns; ++s) {
      view.columns[s] = medium.SumColumn(s);
    }
    view.nodeCount = medium.NodeCount();
    return view;
  }
};

// The overlap rule: sums, never replaces. Requires: 0 <= node < nodeCount.
inline void AddMediumValue(double* column, int64_t node, double value) {
  column[node] += value;
}

}  // namespace kor::core
