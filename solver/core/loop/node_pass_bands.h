#pragma once
// The row bands of the node pass, written once for every user: the time
// loop steps with them, and the zero fill of the state arrays and the
// forming of the medium's runs and graded arrays first touch each band's
// memory on the thread that will step it.

#include <cstdint>
#include <vector>

#include "solver/core/grid/row_bands.h"

namespace kor::core {

// Nodes a band takes at least when the thread count is automatic: a pass
// over fewer does not outweigh waking a thread.
constexpr int64_t kMinNodesPerBand = 32768;

// Threads of the node pass of a grid of nodeCount nodes: threadsSet when
// the caller set it (> 0), else the usable processors, fewer so that each
// thread has kMinNodesPerBand nodes (at least 1).
int NodePassThreads(int64_t nodeCount, int threadsSet);

// The bands of an nX x nY grid for NodePassThreads (never more bands than
// interior rows, none when nY < 3).
std::vector<RowBand> NodePassBands(int nX, int nY, int threadsSet);

}  // namespace kor::core
