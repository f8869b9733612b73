/*
 * Chooses the node pass's thread count and splits the grid's rows into that many bands.
 */
#include "solver/core/loop/node_pass_bands.h"

#include <algorithm>

#include "solver/core/loop/node_pass_pool.h"

namespace kor::core {

int NodePassThreads(int64_t nodeCount, int threadsSet) {
  if (threadsSet > 0) return threadsSet;
  // For example, 100000 nodes / 32768 gives 3 threads when at least three processors are usable;
  // under 32768 nodes gives 1.
  const int64_t byWork = nodeCount / kMinNodesPerBand;
  return static_cast<int>(std::clamp<int64_t>(byWork, 1, UsableProcessorCount()));
}

std::vector<RowBand> NodePassBands(int nX, int nY, int threadsSet) {
  return SplitIntoRowBands(nY, NodePassThreads(static_cast<int64_t>(nX) * nY, threadsSet));
}

}  // namespace kor::core
