#pragma once
// The field state of a grid: SNodeState is the view that hooks receive,
// NodeStateArrays<Mode> owns the arrays behind it.
//
// Layout (chosen for bytes per node update, see the benchmark): one
// contiguous array per time level and per accumulator, node n = ix + nX*iy,
// fast index ix innermost, 64-byte aligned. A phase reads the newest level
// at five nodes (a row of neighbours stays in cache), the older levels and
// the read accumulator once, and writes back only the written level and the
// written accumulator:
//   X-mode: 4 levels + 2 accumulators = 48 bytes per node; 64 bytes moved
//           per node update (6 reads of 8 bytes, 2 writes of 8 bytes).
//   H-mode: 2 levels = 16 bytes per node; 24 bytes moved per node update.

#include <cstdint>

#include "solver/core/grid/node_array.h"

namespace kor::core {

// Borrowed pointers into the state of one step; valid while the owning
// NodeStateArrays is alive and not reallocated.
struct SNodeState {
  static constexpr int kMaxLevels = 4;
  static constexpr int kMaxAccumulators = 2;
  double* level[kMaxLevels] = {};              // field at the rotating time levels (slots 0..)
  double* accumulator[kMaxAccumulators] = {};  // neighbour-sum accumulators (X-mode slots 4, 5)
  int levelCount = 0;
  int accumulatorCount = 0;
  int nX = 0;
  int nY = 0;
  int64_t nodeCount = 0;

  // Value of slot (0..levelCount-1 levels, then the accumulators) at node n,
  // counted as the six-slot node record of the X-mode counts them.
  double& Slot(int slot, int64_t n) const {
    return slot < levelCount ? level[slot][n] : accumulator[slot - levelCount][n];
  }
  int SlotCount() const { return levelCount + accumulatorCount; }
};

template <class Mode>
class NodeStateArrays {
 public:
  static constexpr int kArrayCount = Mode::kLevelCount + Mode::kAccumulatorCount;
  static constexpr int kBytesPerNode = kArrayCount * static_cast<int>(sizeof(double));

  // Allocates all arrays zero-filled (unfilled when zeroFill is false) for
  // nX*nY nodes. Returns false (and holds nothing) when any allocation fails.
  bool Allocate(int nX, int nY, bool zeroFill = true) {
    Free();
    const int64_t nodes = static_cast<int64_t>(nX) * nY;
    for (auto& a : arrays_) {
      if (!a.Allocate(nodes, zeroFill)) {
        Free();
        return false;
      }
    }
    nX_ = nX;
    nY_ = nY;
    return true;
  }
  void Free() {
    for (auto& a : arrays_) a.Free();
    nX_ = nY_ = 0;
  }
  bool IsAllocated() const { return !arrays_[0].empty(); }
  int64_t NodeCount() const { return arrays_[0].size(); }

  SNodeState View() {
    SNodeState v;
    for (int i = 0; i < Mode::kLevelCount; ++i) v.level[i] = arrays_[i].data();
    for (int i = 0; i < Mode::kAccumulatorCount; ++i)
      v.accumulator[i] = arrays_[Mode::kLevelCount + i].data();
    v.levelCount = Mode::kLevelCount;
    v.accumulatorCount = Mode::kAccumulatorCount;
    v.nX = nX_;
    v.nY = nY_;
    v.nodeCount = NodeCount();
    return v;
  }

 private:
  NodeArray<double> arrays_[kArrayCount];
  int nX_ = 0;
  int nY_ = 0;
};

}  // namespace kor::core
