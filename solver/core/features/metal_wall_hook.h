#pragma once
// MetalWallHook: the nodes of one METAL block are set to 0 in the new level
// after each node pass (a conducting wall). Any solver mode; it also runs
// on the card (the same zeros, written by the card's zero group over the
// same list).
//
// Contract (UpdateBoundaries): writes only the new level of its own nodes.
// Requires: every listed index lies in the grid (the block building checks
// it).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/loop/node_rows.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

// The node list of a METAL block, handed to the card as a zero group.
template <class Mode>
class MetalWallCardNodes : public GpuCardHookOf<Mode> {
 public:
  explicit MetalWallCardNodes(std::vector<int64_t> nodes) : nodes_(std::move(nodes)) {}
  std::string AddCardRecords(GpuStepRecords& records) const override {
    GpuWallGroup zeros;
    zeros.nodes = nodes_.data();
    zeros.count = static_cast<int64_t>(nodes_.size());
    GpuBoundaryBlock block;
    block.groups.push_back(zeros);
    records.boundaries.push_back(std::move(block));
    return {};
  }
  bool NeedsHostState(const TimePhaseContext<Mode>&) const override { return false; }

 protected:
  std::vector<int64_t> nodes_;
};

template <class Mode>
class MetalWallHook final : public TimeStepHook<Mode>, public MetalWallCardNodes<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  explicit MetalWallHook(std::vector<int64_t> nodes)
      : MetalWallCardNodes<Mode>(std::move(nodes)), rows_(this->nodes_.size()) {}
  void AddStateRegions(const SNodeState& state, std::vector<NodeRegion>& regions) const override {
    for (const NodeRegion& r : RegionsAroundNodes(
             this->nodes_.data(), static_cast<int64_t>(this->nodes_.size()), state.nX, state.nY))
      regions.push_back(r);
  }

  unsigned Methods() const override { return kHookUpdateBoundaries; }
  RowSplit PrepareRowSplit(const SNodeState& state) override {
    rows_.Build(this->nodes_.data(), this->nodes_.size(), state.nX, state.nY);
    return {kHookUpdateBoundaries, false};
  }
  void Rows(HookMethod, int, const Context& ctx, RowRange rows) override {
    double* w = ctx.state->level[Mode::WrittenLevel(ctx.phase)];
    rows_.ForEach(rows, [&](size_t i) { w[this->nodes_[i]] = 0.0; });
  }

 private:
  NodeRows rows_;
};

}  // namespace kor::core
