#pragma once
// MetalWallHook: the nodes of one METAL block are set to 0 in the new level
// after each node pass (a conducting wall). Any solver mode.
//
// Contract (UpdateBoundaries): writes only the new level of its own nodes.
// Requires: every listed index lies in the grid (the block building checks
// it).

#include <cstdint>
#include <vector>

#include "solver/core/time_step_hook.h"

namespace kor::core {

template <class Mode>
class MetalWallHook final : public TimeStepHook<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  explicit MetalWallHook(std::vector<int64_t> nodes) : nodes_(std::move(nodes)) {}

  unsigned Methods() const override { return kHookUpdateBoundaries; }
  void UpdateBoundaries(const Context& ctx) override {
    double* w = ctx.state->level[Mode::WrittenLevel(ctx.phase)];
    for (int64_t n : nodes_) w[n] = 0.0;
  }

 private:
  std::vector<int64_t> nodes_;
};

}  // namespace kor::core
