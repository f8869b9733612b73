#pragma once
// MetalWallHook: the nodes of one METAL block are set to 0 in the new level
// after each node pass (a conducting wall). Any solver mode; in the X-mode
// it also runs on the card (the same zeros, written by the card's zero
// group over the same list).
//
// Contract (UpdateBoundaries): writes only the new level of its own nodes.
// Requires: every listed index lies in the grid (the block building checks
// it).

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

// The node list of a METAL block; the X-mode form also hands it to the card.
class MetalWallNodes {
 public:
  explicit MetalWallNodes(std::vector<int64_t> nodes) : nodes_(std::move(nodes)) {}

 protected:
  std::vector<int64_t> nodes_;
};

class MetalWallCardNodes : public MetalWallNodes, public GpuCardHook {
 public:
  using MetalWallNodes::MetalWallNodes;
  std::string AddCardRecords(GpuStepRecords& records) const override {
    GpuWallGroup zeros;
    zeros.nodes = nodes_.data();
    zeros.count = static_cast<int64_t>(nodes_.size());
    GpuBoundaryBlock block;
    block.groups.push_back(zeros);
    records.boundaries.push_back(std::move(block));
    return {};
  }
  bool NeedsHostState(const XPhaseContext&) const override { return false; }
};

// The card role exists for the X-mode only.
template <class Mode>
using MetalWallBase =
    std::conditional_t<std::is_same_v<Mode, XModeTraits>, MetalWallCardNodes, MetalWallNodes>;

template <class Mode>
class MetalWallHook final : public TimeStepHook<Mode>, public MetalWallBase<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  explicit MetalWallHook(std::vector<int64_t> nodes) : MetalWallBase<Mode>(std::move(nodes)) {}

  unsigned Methods() const override { return kHookUpdateBoundaries; }
  void UpdateBoundaries(const Context& ctx) override {
    double* w = ctx.state->level[Mode::WrittenLevel(ctx.phase)];
    for (int64_t n : this->nodes_) w[n] = 0.0;
  }
};

}  // namespace kor::core
