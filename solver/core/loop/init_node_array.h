#pragma once
// InitNodeArray: allocates the state arrays of a step and the medium sum
// columns that the block builders fill, all zero-filled, after checking
// the available memory (NodeArray). A failure frees whatever was allocated.

#include <cstdint>

#include "foundation/errors/kor_lib_error.h"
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
  if (!state.Allocate(nX, nY) || !medium.Allocate(nX, nY)) {
    state.Free();
    medium.Free();
    error.SetError("Not enough memory for space array");
    return false;
  }
  return true;
}

}  // namespace kor::core
