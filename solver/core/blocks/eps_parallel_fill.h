#pragma once
// The parallel fill of a stationary dielectric block: the medium values of a
// box, ring sector or polygon added straight into the medium sum column,
// without a node list, by worker threads taking rows 8 at a time from one
// atomic counter (CKorVXHNodeDiel::SetBlockEps drives it).
//
// Each row belongs to one worker, and distinct rows are distinct nodes
// (SetBlockEps declines a lattice whose nodes are not strictly increasing),
// so workers add into the column without a lock, and every node receives
// weight * value exactly as the node-list path adds it: the filled column
// is bit-identical whatever the thread count.
//
// Workers evaluate in their own ScopedExpressionContext copied from the
// calculation thread's context (its variables and angle mode), running the
// text read once into an EpsProgram, so no text is handled per node.

#include <atomic>
#include <cstdint>
#include <string>

#include "solver/core/blocks/block_lattice.h"
#include "solver/core/blocks/block_raster.h"

namespace kor {
struct ExpressionContext;
class CKorVXH_IndanParam;
}  // namespace kor

namespace kor::core {

class EpsProgram;

struct EpsFillJob {
  const CKorVXH_IndanParam* parameters = nullptr;
  double* medium = nullptr;  // the block's sum column, one double per node
  int shape = 0;             // 0 box, 1 ring sector, 2 polygon
  int kind = 0;              // ClassifyEpsExpression of text
  std::string text;
  const EpsProgram* program = nullptr;  // text read once (kind 1)
  const BlockLattice* lattice = nullptr;
  double value = 0.0;  // the constant (kind 0)
  const std::atomic<int>* runFlag = nullptr;
  const ExpressionContext* parentContext = nullptr;  // the calculation thread's
  std::atomic<int64_t> nextRow{0};
  std::atomic<int64_t> rowsDone{0};
  std::atomic<int32_t> errorFlag{0};
  std::atomic<int32_t> cancelFlag{0};
  std::atomic<int32_t> outOfMemory{0};  // a worker could not allocate
  std::atomic<int64_t> nodesFilled{0};
};

// 1 and the fill weight when sample (j, k) covers an existing node.
template <class Shape>
inline int EpsJobNodeWeight(const Shape& shape, const EpsFillJob& job, int j, int k,
                            double* weight) {
  return CoveredSample(shape, *job.lattice, j, k, *weight) ? 1 : 0;
}

// One worker's loop; also run inline on the calling thread.
template <class Shape>
void EpsFillWorker(const Shape& shape, EpsFillJob& job);

}  // namespace kor::core
