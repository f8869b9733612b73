#pragma once
// InitNodeArray: allocates the state arrays of a step and the medium sum
// columns that the block builders fill, all zero-filled, after checking
// the available memory (NodeArray). A failure frees whatever was allocated.
// The zero fill runs on pool threads, each the rows of the band the time
// loop will give its thread (ZeroNodeRows), so the pages are faulted in
// by as many threads and first touched where they will be stepped.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "platform/c_locale.h"
#include "platform/memory.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/row_bands.h"
#include "solver/core/loop/node_pass_bands.h"
#include "solver/core/loop/node_pass_pool.h"

namespace kor::core {

// Zero-fills the arrays (nX*nY doubles each) on threads threads, thread b
// the rows of row band b (the first also row 0, the last row nY-1).
inline void ZeroNodeRows(const std::vector<double*>& arrays, int nX, int nY, int threads) {
  const std::vector<RowBand> bands = SplitIntoRowBands(nY, std::max(threads, 1));
  const int count = std::max(static_cast<int>(bands.size()), 1);
  auto zero = [&](int b) {
    const RowRange rows = BandRowsWithEdges(bands, b, nY);
    const int64_t n0 = static_cast<int64_t>(rows.begin) * nX;
    const size_t bytes =
        static_cast<size_t>(static_cast<int64_t>(rows.end) * nX - n0) * sizeof(double);
    for (double* a : arrays) std::memset(a + n0, 0, bytes);
  };
  if (count == 1) {
    zero(0);
    return;
  }
  NodePassPool pool(count, true);
  RunOnEachThread(pool, zero);
}

// passThreads: the threads the time loop will step with (0: automatic).
template <class Mode>
bool InitNodeArray(int nX, int nY, NodeStateArrays<Mode>& state, NodeMedium<Mode>& medium,
                   CKorLibError& error, int passThreads = 0) {
  state.Free();
  medium.Free();
  if (error.IsError()) return false;
  if (nX <= 0 || nY <= 0 || static_cast<int64_t>(nX) * nY <= 1) {
    error.SetError("InitNodeArray Number of Node <= 1");
    return false;
  }
  // Every per-node array of the step together, checked once before the
  // first one is zero-filled: a grid that cannot fit fails at once instead
  // of after filling most of the memory.
  const double needed = static_cast<double>(nX) * nY *
                        (NodeStateArrays<Mode>::kBytesPerNode + Mode::kMediumSumCount * 8.0);
  const double available = static_cast<double>(platform::AvailableMemoryBytes());
  if (needed > available) {
    error.SetErrorString(
        platform::FormatC("Not enough memory for space array: %.1f MB needed, %.1f MB available",
                          needed * 1e-6, available * 1e-6));
    return false;
  }
  if (!state.Allocate(nX, nY, false) || !medium.Allocate(nX, nY, false)) {
    state.Free();
    medium.Free();
    error.SetError("Not enough memory for space array");
    return false;
  }
  std::vector<double*> arrays;
  const SNodeState view = state.View();
  for (int i = 0; i < view.levelCount; ++i) arrays.push_back(view.level[i]);
  for (int i = 0; i < view.accumulatorCount; ++i) arrays.push_back(view.accumulator[i]);
  for (int j = 0; j < static_cast<int>(Mode::kMediumSumCount); ++j)
    arrays.push_back(medium.SumColumn(j));
  medium.SetPassThreads(passThreads);
  ZeroNodeRows(arrays, nX, nY, NodePassThreads(static_cast<int64_t>(nX) * nY, passThreads));
  return true;
}

}  // namespace kor::core
