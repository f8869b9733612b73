#pragma once
// InitNodeArray: allocates the state arrays of a step and the medium sum
// columns that the block builders fill, all zero-filled, after checking
// the available memory (NodeArray). A failure frees whatever was allocated.

#include <cstdint>

#include "foundation/errors/kor_lib_error.h"
#include "platform/c_locale.h"
#include "platform/memory.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"

namespace kor::core {

template <class Mode>
bool InitNodeArray(int nX, int nY, NodeStateArrays<Mode>& state, NodeMedium<Mode>& medium,
                   CKorLibError& error) {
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
  if (!state.Allocate(nX, nY) || !medium.Allocate(nX, nY)) {
    state.Free();
    medium.Free();
    error.SetError("Not enough memory for space array");
    return false;
  }
  return true;
}

}  // namespace kor::core
