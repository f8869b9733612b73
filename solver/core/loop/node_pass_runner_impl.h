#pragma once
// Template bodies of NodePassRunner but its band passes
// (node_pass_band_impl.h); instantiated in mode_instantiations.cpp.

#include <algorithm>
#include <memory>

#include "platform/c_locale.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/loop/node_pass_band_impl.h"
#include "solver/core/loop/node_pass_bands.h"
#include "solver/core/loop/node_pass_runner.h"

namespace kor::core {

template <class Mode>
struct NodePassRunner<Mode>::PassJob {
  NodePassRunner* runner;
  typename Mode::PhaseArrays arrays;
};

template <class Mode>
struct NodePassRunner<Mode>::BlockJob {
  NodePassRunner* runner;
  int depth;
  bool seams;  // false: the tiles, true: the seams after the barrier
  typename Mode::PhaseArrays arrays[kMaxBlockDepth];
};

// Phase j of a block over the zones: on the calling thread (band 0 takes
// every row), or, when split, on the pool with each band's rows.
template <class Mode>
struct NodePassRunner<Mode>::ZoneJob {
  NodePassRunner* runner;
  int j;
  bool split;
  typename Mode::PhaseArrays arrays;
};

// A pass (null: none) with the hooks' parts it takes on.
template <class Mode>
struct NodePassRunner<Mode>::FusedJob {
  NodePassRunner* runner;
  BandPass pass;
  void* job;
  bool zones;  // the zones' pass of a phase block
  const PassHooks<Mode>* hooks;
};

template <class Mode>
struct NodePassRunner<Mode>::HookRowsJob {
  NodePassRunner* runner;
  const HookRun<Mode>* parts;
  TimePhaseContext<Mode> ctx;
};

template <class Mode>
bool NodePassRunner<Mode>::PlanBands(const SNodeState& view, CKorLibError& error) {
  Stop();
  view_ = view;
  bands_ = NodePassBands(view_.nX, view_.nY, settings_.threads);
  if (CoversInteriorRowsOnce(bands_, view_.nY)) return true;
  // A node pass that missed rows would leave them at their old values.
  error.SetErrorString(platform::FormatC(
      "Error : %d band(s) of the node pass do not cover the %d interior rows once",
      static_cast<int>(bands_.size()), std::max(view_.nY - 2, 0)));
  bands_.clear();
  return false;
}

template <class Mode>
void NodePassRunner<Mode>::Start(std::vector<int64_t> held,
                                 const std::vector<NodeRegion>& hookRegions, bool blocks) {
  passRuns_.Build(medium_, std::move(held), view_.nX, view_.nY);
  const size_t slots = std::max<size_t>(bands_.size(), 1);
  BandWork all;
  all.rows = RowRange{0, view_.nY};
  work_.assign(slots, all);
  ticks_.assign(slots, BandTicks{});
  chunkRows_ =
      settings_.hookChunkRows > 0
          ? settings_.hookChunkRows
          : static_cast<int>(std::max<int64_t>(1, kHookChunkNodes / std::max(view_.nX, 1)));
  const int lanes = settings_.vectorLanes > 0 ? settings_.vectorLanes : 8;
  passes_ = {BandPassFor<PassJob>(lanes), BandPassFor<BlockJob>(lanes),
             BandPassFor<ZoneJob>(lanes)};
  const int depthSet = settings_.blockDepth;
  int wantedDepth = depthSet > 0 ? std::min(depthSet, kMaxBlockDepth) : kMaxBlockDepth;
  if (depthSet <= 0 &&
      view_.nodeCount * NodeStateArrays<Mode>::kBytesPerNode < kMinBlockedStateBytes)
    wantedDepth = 1;
  // A depth set by the caller takes any zones; the automatic one only
  // zones that keep the other threads busy.
  plan_ = MakeBlockPlan(view_.nX, view_.nY, static_cast<int>(bands_.size()), wantedDepth,
                        hookRegions, depthSet <= 0);
  planHasSeams_ = false;
  for (const auto& seams : plan_.seams) planHasSeams_ = planHasSeams_ || !seams.empty();
  blocks_ = blocks;
  passesPerBlock_ = BlocksApply() ? plan_.depth : 1;
  // The zones' passes go to the pool when they are a band's worth of work.
  splitZones_ =
      bands_.size() > 1 && ZoneNodesPerPass(plan_, view_.nX, view_.nY) >= kMinNodesPerBand;
  // Blocks keep a band's rows in its processor's caches from one block to
  // the next, so their threads stay where they are.
  pool_ = std::make_unique<NodePassPool>(static_cast<int>(slots), passesPerBlock_ > 1);
}

template <class Mode>
void NodePassRunner<Mode>::Stop() {
  if (!pool_) return;
  pool_->Shutdown();
  workerUserSeconds_ += pool_->WorkerUserSeconds();
  workerSystemSeconds_ += pool_->WorkerSystemSeconds();
  pool_.reset();
}

template <class Mode>
double NodePassRunner<Mode>::NodePass(int k, PassHooks<Mode>& hooks) {
  if (bands_.empty()) return 0.0;  // nY < 3: no interior row
  PassJob job{this, Mode::ArraysOfPhase(view_, k)};
  for (BandWork& w : work_) w.passSum = 0.0;
  RunPassWithHooks(passes_.plain, &job, false, hooks);
  double total = 0.0;
  for (size_t b = 0; b < bands_.size(); ++b) total += work_[b].passSum;
  return total;
}

template <class Mode>
void NodePassRunner<Mode>::BlockPass(int k0, int depth) {
  BlockJob job{this, depth, false, {}};
  for (int j = 0; j < depth; ++j) job.arrays[j] = Mode::ArraysOfPhase(view_, k0 + j);
  for (BandWork& w : work_)
    for (SpanSum& sum : w.blockSum) sum = SpanSum{};
  pool_->Run(passes_.block, &job);
  if (planHasSeams_) {
    job.seams = true;
    pool_->Run(passes_.block, &job);
  }
}

template <class Mode>
double NodePassRunner<Mode>::ZonePass(int k, int j, bool onPool, PassHooks<Mode>& hooks) {
  for (BandWork& w : work_) w.zoneSum = SpanSum{};
  // With hooks to take on, the pool run is paid anyway: the zones go too.
  const bool split = (splitZones_ && onPool) || hooks.Any();
  if (!plan_.zones.empty() || plan_.columns.stripLeft || plan_.columns.stripRight) {
    ZoneJob job{this, j, split, Mode::ArraysOfPhase(view_, k)};
    if (split)
      RunPassWithHooks(passes_.zone, &job, true, hooks);
    else
      passes_.zone(&job, 0);
  } else if (split) {
    RunPassWithHooks(nullptr, nullptr, true, hooks);  // the hooks alone
  }
  // The block's sums of this phase are checked with it, as a plain pass's.
  double total = 0.0;
  for (const BandWork& w : work_) total += w.zoneSum.Total();
  for (const BandWork& w : work_) total += w.blockSum[j].Total();
  return total;
}

template <class Mode>
void NodePassRunner<Mode>::RunPassWithHooks(BandPass pass, void* job, bool zones,
                                            PassHooks<Mode>& hooks) {
  if (!hooks.Any()) {
    if (pass) pool_->Run(pass, job);
    return;
  }
  FusedJob fused{this, pass, job, zones, &hooks};
  pool_->Run(&PassThenHooks, &fused);
  hooks.ran = true;
  const BandTicks& last = LastBandToEnd(ticks_);
  hooks.beforeTicks = hooks.before ? last.value[0] : 0;
  hooks.afterTicks = hooks.after ? last.value[1] : 0;
}

// Band b's rows chunk by chunk: the hooks before the pass, the pass, the
// hooks after it. A chunk is stepped as a band of its own would be (the
// bands' order is free), and its rows are still cached when the hooks
// after the pass come back to them.
template <class Mode>
void NodePassRunner<Mode>::PassThenHooks(void* context, int band) {
  const FusedJob& job = *static_cast<const FusedJob*>(context);
  NodePassRunner& runner = *job.runner;
  const PassHooks<Mode>& hooks = *job.hooks;
  const RowRange rows = BandRowsWithEdges(runner.bands_, band, runner.view_.nY);
  RowRange& passRows = runner.work_[band].rows;
  BandTicks& ticks = runner.ticks_[band];
  ticks = BandTicks{};
  int64_t now = NowTicks();
  const int chunkRows =
      job.zones && runner.settings_.hookChunkRows == 0 ? kZoneChunkRows : runner.chunkRows_;
  for (int begin = rows.begin; begin < rows.end; begin += chunkRows) {
    const RowRange chunk{begin, std::min(begin + chunkRows, rows.end)};
    if (hooks.before) {
      RunPartsOnRows(*hooks.before, hooks.ctx, chunk);
      const int64_t done = NowTicks();
      ticks.value[0] += done - now;
      now = done;
    }
    if (job.pass) {
      passRows = chunk;
      job.pass(job.job, band);
    }
    if (hooks.after) {
      const int64_t start = NowTicks();
      RunPartsOnRows(*hooks.after, hooks.ctx, chunk);
      now = NowTicks();
      ticks.value[1] += now - start;
    } else if (hooks.before) {
      now = NowTicks();
    }
  }
  passRows = RowRange{0, runner.view_.nY};
  ticks.end = NowTicks();
}

template <class Mode>
void NodePassRunner<Mode>::RunHookRows(const HookRun<Mode>& parts,
                                       const TimePhaseContext<Mode>& ctx) {
  HookRowsJob job{this, &parts, ctx};
  pool_->Run(&HookRowsBand, &job);
}

// Band b's rows: its interior rows, the first band also row 0 and the last
// also row nY-1.
template <class Mode>
void NodePassRunner<Mode>::HookRowsBand(void* context, int band) {
  const HookRowsJob& job = *static_cast<const HookRowsJob*>(context);
  const NodePassRunner& runner = *job.runner;
  RunPartsOnRows(*job.parts, job.ctx, BandRowsWithEdges(runner.bands_, band, runner.view_.nY));
}

}  // namespace kor::core
