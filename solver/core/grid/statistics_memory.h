#pragma once
// The memory estimate of a step's statistics, in MB rounded to three
// decimals: the block records, the block list's memory figures and the
// mode's bytes per grid node.

#include <cmath>
#include <cstdint>

namespace kor::core {

// blocks: the step's block count; blockListFigures: the sum of the block
// list's memory figures; nodes: nX * nY; multiStep: the output has a
// multi-step field integration.
template <class Mode>
double StatisticsMemoryMb(int blocks, double blockListFigures, double nodes, bool multiStep) {
  const double records = static_cast<double>(static_cast<uint64_t>(Mode::kBlockRecordBytes) *
                                             static_cast<uint64_t>(blocks));
  const double perNode =
      multiStep ? Mode::kStatisticsMultiStepNodeBytes : Mode::kStatisticsNodeBytes;
  return std::trunc((records + blockListFigures + perNode * nodes) * 1000 / 1048576.0 + 0.5) / 1000;
}

}  // namespace kor::core
