#pragma once
// Template bodies of TimeLoop; instantiated in mode_instantiations.cpp.

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/c_locale.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/loop_progress_text.h"
#include "solver/core/loop/node_pass_bands.h"
#include "solver/core/loop/node_pass_pool.h"
#include "solver/core/loop/phase_blocks.h"
#include "solver/core/loop/time_loop.h"

namespace kor::core {

template <class Mode>
struct TimeLoop<Mode>::PassJob {
  TimeLoop* loop;
  typename Mode::PhaseArrays arrays;
};

template <class Mode>
struct TimeLoop<Mode>::BlockJob {
  TimeLoop* loop;
  int depth;
  bool seams;  // false: the tiles, true: the seams after the barrier
  typename Mode::PhaseArrays arrays[kMaxBlockDepth];
};

// Phase j of a block over the zones: on the calling thread (band 0 takes
// every row), or, when split, on the pool with each band's rows.
template <class Mode>
struct TimeLoop<Mode>::ZoneJob {
  TimeLoop* loop;
  int j;
  bool split;
  typename Mode::PhaseArrays arrays;
};

// One pool run of split hooks: each band its rows of every part in order.
template <class Mode>
struct TimeLoop<Mode>::HookRowsJob {
  TimeLoop* loop;
  const std::vector<HookPart>* parts;
  TimePhaseContext<Mode> ctx;
};

template <class Mode>
TimeLoop<Mode>::TimeLoop(NodeStateArrays<Mode>& state, const NodeMedium<Mode>& medium,
                         const StepParameters& params, std::atomic<int>& running,
                         CKorLibError& error, CalculationHost& messages)
    : state_(state),
      medium_(medium),
      params_(params),
      running_(running),
      error_(error),
      messages_(messages),
      t_(params.tStart) {}

template <class Mode>
TimeLoop<Mode>::~TimeLoop() {
  StopPool();
}

template <class Mode>
void TimeLoop<Mode>::SetHooks(const std::vector<Hook*>& hooks) {
  for (auto* list : {&excite_, &save_, &restore_, &boundaries_, &restoreAfterBoundaries_, &output_,
                     &accumulate_})
    list->clear();
  for (Hook* h : hooks) {
    const unsigned m = h->Methods();
    if (m & kHookExcite) excite_.push_back(h);
    if (m & kHookSaveBeforeNodePass) save_.push_back(h);
    if (m & kHookRestoreAfterNodePass) restore_.push_back(h);
    if (m & kHookUpdateBoundaries) boundaries_.push_back(h);
    if (m & kHookRestoreAfterBoundaries) restoreAfterBoundaries_.push_back(h);
    if (m & kHookWriteOutput) output_.push_back(h);
    if (m & kHookAccumulate) accumulate_.push_back(h);
  }
  GroupHooks(false);  // whole methods until a run splits them
}

template <class Mode>
bool TimeLoop<Mode>::StartPool() {
  StopPool();
  view_ = state_.View();
  bands_ = NodePassBands(view_.nX, view_.nY, threadCount_);
  if (!CoversInteriorRowsOnce(bands_, view_.nY)) {
    // A node pass that missed rows would leave them at their old values.
    error_.SetErrorString(platform::FormatC(
        "Error : %d band(s) of the node pass do not cover the %d interior rows once",
        static_cast<int>(bands_.size()), std::max(view_.nY - 2, 0)));
    bands_.clear();
    return false;
  }
  HoldNodesFromPass();
  bandSums_.assign(std::max<size_t>(bands_.size(), 1), BandSum{});
  passRows_.assign(std::max<size_t>(bands_.size(), 1), PassRows{{0, view_.nY}});
  chunkRows_ =
      hookChunkRows_ > 0
          ? hookChunkRows_
          : static_cast<int>(std::max<int64_t>(1, kHookChunkNodes / std::max(view_.nX, 1)));
  const int lanes = vectorLanes_ > 0 ? vectorLanes_ : 8;
  bandPass_ = BandPassFor<PassJob>(lanes);
  blockPass_ = BandPassFor<BlockJob>(lanes);
  zonePass_ = BandPassFor<ZoneJob>(lanes);
  int wantedDepth = blockDepth_ > 0 ? std::min(blockDepth_, kMaxBlockDepth) : kMaxBlockDepth;
  if (blockDepth_ <= 0 &&
      view_.nodeCount * NodeStateArrays<Mode>::kBytesPerNode < kMinBlockedStateBytes)
    wantedDepth = 1;
  // A depth set by the caller takes any zones; the automatic one only
  // zones that keep the other threads busy.
  plan_ = MakeBlockPlan(view_.nX, view_.nY, static_cast<int>(bands_.size()), wantedDepth,
                        HookRegions(), blockDepth_ <= 0);
  planHasSeams_ = false;
  for (const auto& seams : plan_.seams) planHasSeams_ = planHasSeams_ || !seams.empty();
  blockSums_.assign(bandSums_.size(), BlockSums{});
  passesPerBlock_ = BlocksApply() ? plan_.depth : 1;
  // The zones' passes go to the pool when they are a band's worth of work.
  splitZones_ =
      bands_.size() > 1 && ZoneNodesPerPass(plan_, view_.nX, view_.nY) >= kMinNodesPerBand;
  // The hooks' rows go with the zones' pass to the pool when it goes there
  // anyway, when the caller set the depth, or when the pool is this thread
  // alone. Else the zones are small: the pool run that takes them with the
  // hooks beats the hooks run whole on this thread while the processors
  // are free, and loses to it when they are shared, so the faster place is
  // found by trial as the run goes.
  zoneHooksOnPool_ = splitZones_ || blockDepth_ > 0 || bands_.size() == 1;
  zoneHooksByTrial_ = !zoneHooksOnPool_ && SplitOnProcessor();
  zoneHooksTrial_.Restart();
  zoneSums_.assign(bandSums_.size(), ZoneSum{});
  GroupHooks(!bands_.empty() && SplitOnProcessor());
  // Blocks keep a band's rows in its processor's caches from one block to
  // the next, so their threads stay where they are.
  pool_ = std::make_unique<NodePassPool>(std::max(1, static_cast<int>(bands_.size())),
                                         passesPerBlock_ > 1);
  return true;
}

// Splits the hooks' work by rows when the pool has several bands and the
// processor holds the state. Hooks whose regions overlap go to separate
// groups, so every node sees the hooks in list order.
template <class Mode>
void TimeLoop<Mode>::GroupHooks(bool split) {
  std::vector<const Hook*> seen;
  std::vector<RowSplit> bits;
  std::vector<std::vector<NodeRegion>> regions;
  auto indexOf = [&](Hook* h) {
    const size_t i = std::find(seen.begin(), seen.end(), h) - seen.begin();
    if (i == seen.size()) {
      seen.push_back(h);
      bits.push_back(split ? h->PrepareRowSplit(view_) : RowSplit{});
      regions.emplace_back();
      if (bits.back().methods != 0) h->AddStateRegions(view_, regions.back());
    }
    return i;
  };
  auto meet = [](RowRange a, RowRange b) {
    return std::max(a.begin, b.begin) < std::min(a.end, b.end);
  };
  auto overlap = [&](size_t a, size_t b) {
    for (const NodeRegion& ra : regions[a])
      for (const NodeRegion& rb : regions[b])
        if (meet(ra.rows, rb.rows) && meet(ra.columns, rb.columns)) return true;
    return false;
  };
  auto group = [&](const std::vector<Hook*>& list, HookMethod method,
                   std::vector<HookGroup>& groups) {
    groups.clear();
    std::vector<size_t> members;  // of the last group, when split
    for (Hook* h : list) {
      const size_t i = indexOf(h);
      const bool rows = (bits[i].methods & method) != 0;
      bool joins = rows && !groups.empty() && groups.back().split;
      for (size_t m : members)
        if (joins && overlap(m, i)) joins = false;
      if (!joins) {
        groups.push_back(HookGroup{{}, rows, 0, true});
        members.clear();
      }
      groups.back().hooks.push_back(h);
      if (rows) {
        members.push_back(i);
        groups.back().stages = std::max(groups.back().stages, h->RowStages(method));
        groups.back().beforePass = groups.back().beforePass && bits[i].beforePass;
      }
    }
  };
  group(excite_, kHookExcite, exciteGroups_);
  group(save_, kHookSaveBeforeNodePass, saveGroups_);
  group(restore_, kHookRestoreAfterNodePass, restoreGroups_);
  group(boundaries_, kHookUpdateBoundaries, boundaryGroups_);
  group(restoreAfterBoundaries_, kHookRestoreAfterBoundaries, restoreAfterBoundariesGroups_);
}

template <class Mode>
void TimeLoop<Mode>::StopPool() {
  if (!pool_) return;
  pool_->Shutdown();
  workerUserSeconds_ += pool_->WorkerUserSeconds();
  workerSystemSeconds_ += pool_->WorkerSystemSeconds();
  pool_.reset();
}

template <class Mode>
TimePhaseContext<Mode> TimeLoop<Mode>::Context(int k) const {
  TimePhaseContext<Mode> c;
  c.phase = k;
  c.nT = nT_;
  c.t = t_;
  c.omegaT = t_ * params_.freqHz * 2 * kPiTruncated;
  c.state = &view_;
  c.medium = &medium_;
  c.params = &params_;
  c.error = &error_;
  return c;
}

template <class Mode>
LoopEnd TimeLoop<Mode>::RunTimeLoop() {
  if (error_.IsError() || !running_.load(std::memory_order_relaxed)) return LoopEnd::kNotRun;
  if (!state_.IsAllocated() || !medium_.IsReady() || state_.View().nX != medium_.NX() ||
      state_.View().nY != medium_.NY()) {
    error_.SetError("InitDielArray isn't initial");
    return LoopEnd::kFailed;
  }
  messages_.StatusPane0(platform::FormatC("Run Step %d", params_.stepNumber));
  const std::time_t now = std::time(nullptr);
  if (nT_ == 0) {
    loopStartTime_ = now;
    progressCounter_ = 0;
  } else {
    // A stopped step run again: the seconds counted before the stop go on.
    loopStartTime_ = now - (loopNowTime_ - loopStartTime_);
    progressCounter_ = nT_ % 100;
  }
  loopNowTime_ = now;
  const int64_t loopBegin = NowTicks();
  if (!StartPool()) return LoopEnd::kFailed;
  LoopEnd end = LoopEnd::kCompleted;
  while (nT_ < params_.nTmax) {
    if (error_.IsError()) {
      end = LoopEnd::kFailed;
      break;
    }
    if (!running_.load(std::memory_order_relaxed)) {
      end = LoopEnd::kStopped;
      break;
    }
    if (progressCounter_ == 100) ShowProgress();
    if (beforeTurn_) beforeTurn_();
    Turn();
    progressCounter_ += Mode::kPhasesPerTurn;
  }
  StopPool();
  ticks_.loopTotal += NowTicks() - loopBegin;
  if (end == LoopEnd::kFailed) return end;
  loopNowTime_ = std::time(nullptr);
  const long elapsed = static_cast<long>(loopNowTime_ - loopStartTime_);
  if (end == LoopEnd::kStopped) {
    messages_.StatusPane1(StopText(nT_, t_, params_.timeUnitFactor, params_.timeUnitName, elapsed));
    return end;
  }
  messages_.StatusPane1(EndText(nT_, elapsed));
  return error_.IsError() ? LoopEnd::kFailed : LoopEnd::kCompleted;
}

template <class Mode>
void TimeLoop<Mode>::ShowProgress() {
  const int64_t begin = NowTicks();
  loopNowTime_ = std::time(nullptr);
  messages_.StatusPane1(ProgressText(nT_, t_, params_.timeUnitFactor, params_.timeUnitName));
  messages_.StatusPane0(
      ElapsedTimeText(params_.stepNumber, static_cast<int32_t>(loopNowTime_ - loopStartTime_)));
  ticks_.progressTexts += NowTicks() - begin;
  progressCounter_ = 0;
}

template <class Mode>
void TimeLoop<Mode>::Turn() {
  if (error_.IsError() || !running_.load(std::memory_order_relaxed)) return;
  if (!pool_ && !StartPool()) return;
  if (BlocksApply()) {
    const bool hooksOnPool = zoneHooksByTrial_ ? zoneHooksTrial_.Next() : zoneHooksOnPool_;
    const int64_t begin = NowTicks();
    for (int k = 0; k < Mode::kPhasesPerTurn; k += plan_.depth)
      StepsOfTimeInBlock(k, std::min(plan_.depth, Mode::kPhasesPerTurn - k), hooksOnPool);
    if (zoneHooksByTrial_) zoneHooksTrial_.Record(NowTicks() - begin);
    return;
  }
  for (int k = 0; k < Mode::kPhasesPerTurn; ++k) StepOfTime(k);
}

// Blocks only while the processor holds the state (not the card).
template <class Mode>
bool TimeLoop<Mode>::BlocksApply() const {
  return !card_ && plan_.depth >= 2 && !bands_.empty();
}

// On the processor, nodes whose pass result a hook puts back at once stay
// out of the pass; the reference of the tests (hooks whole) keeps them in.
template <class Mode>
void TimeLoop<Mode>::HoldNodesFromPass() {
  const bool hold = SplitOnProcessor();
  std::vector<int64_t> held;
  for (Hook* h : StateHooks()) h->HoldFromPass(hold, held);
  passRuns_.Build(medium_, std::move(held), view_.nX, view_.nY);
}

template <class Mode>
std::vector<NodeRegion> TimeLoop<Mode>::HookRegions() const {
  std::vector<NodeRegion> regions;
  for (const Hook* h : StateHooks()) h->AddStateRegions(view_, regions);
  return regions;
}

template <class Mode>
std::vector<typename TimeLoop<Mode>::Hook*> TimeLoop<Mode>::StateHooks() const {
  std::vector<Hook*> hooks;
  for (const auto* list : {&excite_, &save_, &restore_, &boundaries_, &restoreAfterBoundaries_})
    for (Hook* h : *list)
      if (std::find(hooks.begin(), hooks.end(), h) == hooks.end()) hooks.push_back(h);
  return hooks;
}

template <class Mode>
void TimeLoop<Mode>::StepsOfTimeInBlock(int k0, int depth, bool hooksOnPool) {
  if (depth == 1 || error_.IsError()) {
    for (int j = 0; j < depth; ++j) StepOfTime(k0 + j);
    return;
  }
  const int64_t begin = NowTicks();
  BlockJob job{this, depth, false, {}};
  for (int j = 0; j < depth; ++j) job.arrays[j] = Mode::ArraysOfPhase(view_, k0 + j);
  for (auto& sums : blockSums_) sums = BlockSums{};
  pool_->Run(blockPass_, &job);
  if (planHasSeams_) {
    job.seams = true;
    pool_->Run(blockPass_, &job);
  }
  ticks_.nodePass += NowTicks() - begin;
  // Then each phase's step of time with the zones as its node pass.
  for (int j = 0; j < depth; ++j)
    PhaseList(
        k0 + j, [this, k0, j] { ZonePass(k0 + j, j); }, hooksOnPool);
}

template <class Mode>
void TimeLoop<Mode>::ZonePass(int k, int j) {
  for (ZoneSum& s : zoneSums_) s = ZoneSum{};
  // With hooks to take on, the pool run is paid anyway: the zones go too.
  const bool split = splitZones_ || passParts_[0] || passParts_[1];
  if (!plan_.zones.empty() || plan_.columns.stripLeft || plan_.columns.stripRight) {
    ZoneJob job{this, j, split, Mode::ArraysOfPhase(view_, k)};
    if (split)
      RunPassWithHooks(zonePass_, &job, true);
    else
      zonePass_(&job, 0);
  } else if (split) {
    RunPassWithHooks(nullptr, nullptr, true);  // the hooks alone
  }
  // Checked in its own step of time, as the plain pass does.
  double total = 0.0;
  for (const ZoneSum& s : zoneSums_) total += s.sum.Total();
  for (const BlockSums& sums : blockSums_) total += sums.phase[j].Total();
  CheckFinite(total);
}

template <class Mode>
void TimeLoop<Mode>::CallHooks(const std::vector<Hook*>& list, HookCall method, int k) {
  const TimePhaseContext<Mode> ctx = Context(k);
  for (Hook* h : list) {
    if (error_.IsError()) return;
    (h->*method)(ctx);
  }
}

template <class Mode>
template <size_t N>
void TimeLoop<Mode>::RunHookLists(const HookList (&lists)[N], int k) {
  const TimePhaseContext<Mode> ctx = Context(k);
  bool oneGroupEach = true;
  for (const HookList& l : lists)
    if (l.groups->size() > 1 || (l.groups->size() == 1 && !l.groups->front().split))
      oneGroupEach = false;
  if (!oneGroupEach) {
    for (const HookList& l : lists) RunHooks(l, ctx);
    return;
  }
  // Each list's hooks are one group: their regions do not overlap, so a
  // band can go on to the next list's rows without waiting for the others.
  SplitGroup groups[N];
  size_t count = 0;
  for (const HookList& l : lists)
    if (!l.groups->empty()) groups[count++] = {&l.groups->front(), l.method};
  if (count > 0) RunSplit(std::span<const SplitGroup>(groups, count), ctx, split_[0]);
}

template <class Mode>
void TimeLoop<Mode>::RunHooks(const HookList& list, const TimePhaseContext<Mode>& ctx) {
  for (const HookGroup& g : *list.groups) {
    if (!g.split) {
      for (Hook* h : g.hooks) {
        if (error_.IsError()) return;
        (h->*list.call)(ctx);
      }
      continue;
    }
    const SplitGroup one{&g, list.method};
    RunSplit(std::span<const SplitGroup>(&one, 1), ctx, split_[0]);
    if (error_.IsError()) return;
  }
}

// BeginRows of each hook in order until an error; the stages of each group
// in order (a barrier before every stage after the first); then EndRows in
// order while no error is set, as the whole methods one after the other
// would end.
template <class Mode>
void TimeLoop<Mode>::RunSplit(std::span<const SplitGroup> groups, const TimePhaseContext<Mode>& ctx,
                              SplitState& state) {
  const size_t runs = BeginSplit(groups, ctx, state);
  for (size_t r = 0; r < runs; ++r) {
    HookRowsJob job{this, &state.runs[r], ctx};
    pool_->Run(&HookRowsBand, &job);
  }
  EndSplit(ctx, state);
}

template <class Mode>
size_t TimeLoop<Mode>::BeginSplit(std::span<const SplitGroup> groups,
                                  const TimePhaseContext<Mode>& ctx, SplitState& state) {
  state.begun.clear();
  for (auto& run : state.runs) run.clear();
  size_t runs = 1;
  if (state.runs.empty()) state.runs.emplace_back();
  for (const auto& [g, method] : groups) {
    const size_t first = state.begun.size();
    for (Hook* h : g->hooks) {
      if (error_.IsError()) break;
      if (h->BeginRows(method, ctx)) state.begun.push_back({h, method});
    }
    for (int stage = 0; stage < g->stages && first < state.begun.size(); ++stage) {
      if (stage > 0 && ++runs > state.runs.size()) state.runs.emplace_back();
      for (size_t i = first; i < state.begun.size(); ++i)
        if (stage < state.begun[i].first->RowStages(method))
          state.runs[runs - 1].push_back(HookPart{state.begun[i].first, method, stage});
    }
    if (error_.IsError()) break;
  }
  return state.begun.empty() ? 0 : runs;
}

// An error set before the ends (by a BeginRows call after these hooks', or
// by the node pass that followed them) stops none of them: the whole
// methods had ended before it.
template <class Mode>
void TimeLoop<Mode>::EndSplit(const TimePhaseContext<Mode>& ctx, SplitState& state) {
  const bool errorBefore = error_.IsError();
  for (size_t i = 0; i < state.begun.size(); ++i) {
    if (i > 0 && !errorBefore && error_.IsError()) break;
    state.begun[i].first->EndRows(state.begun[i].second, ctx);
  }
}

// The hooks of one side of the node pass as one pool run that each band
// takes on with its rows of the pass: each list one split group of one
// stage, every hook allowed there (before the pass: RowSplit::beforePass).
// After the pass the hooks read the newest level and write the new level,
// the written accumulator and their own nodes' changed slots, none of which
// another band's pass reads. Begins them; sets passParts_[side] when the
// pass may take them, else (an error in a BeginRows) runs what began and
// ends it. False: not possible.
template <class Mode>
bool TimeLoop<Mode>::PreparePassParts(int side, const TimePhaseContext<Mode>& ctx) {
  passParts_[side] = nullptr;
  if (card_ || bands_.empty() || error_.IsError()) return false;
  SplitGroup groups[3];  // one a list
  size_t count = 0;
  const std::pair<const std::vector<HookGroup>*, HookMethod> before[2] = {
      {&exciteGroups_, kHookExcite}, {&saveGroups_, kHookSaveBeforeNodePass}};
  const std::pair<const std::vector<HookGroup>*, HookMethod> after[3] = {
      {&restoreGroups_, kHookRestoreAfterNodePass},
      {&boundaryGroups_, kHookUpdateBoundaries},
      {&restoreAfterBoundariesGroups_, kHookRestoreAfterBoundaries}};
  // Before the pass, whole hooks ahead of the split group of Excite (the
  // signal-file line) run first on this thread.
  const HookGroup* ahead = nullptr;
  auto take = [&](const std::vector<HookGroup>* list, HookMethod method) {
    if (list->empty()) return true;
    const HookGroup& g = list->back();
    const size_t wholeGroups = list->size() - 1;
    if (wholeGroups > 1 ||
        (wholeGroups == 1 && (side != 0 || method != kHookExcite || list->front().split)))
      return false;
    if (!g.split || g.stages != 1 || (side == 0 && !g.beforePass)) return false;
    if (wholeGroups == 1) ahead = &list->front();
    groups[count++] = {&g, method};
    return true;
  };
  if (side == 0) {
    for (const auto& [list, method] : before)
      if (!take(list, method)) return false;
  } else {
    for (const auto& [list, method] : after)
      if (!take(list, method)) return false;
  }
  if (count == 0) return false;
  if (ahead)
    for (Hook* h : ahead->hooks) {
      if (error_.IsError()) return true;
      h->Excite(ctx);
    }
  SplitState& state = split_[side];
  const size_t runs = BeginSplit(std::span<const SplitGroup>(groups, count), ctx, state);
  if (runs == 1 && !error_.IsError()) {
    passParts_[side] = &state.runs[0];
    passCtx_ = ctx;
    passTicks_.assign(bands_.size(), BandTicks{});
  } else {
    for (size_t r = 0; r < runs; ++r) {
      HookRowsJob job{this, &state.runs[r], ctx};
      pool_->Run(&HookRowsBand, &job);
    }
    EndSplit(ctx, state);
  }
  return true;
}

template <class Mode>
void TimeLoop<Mode>::RunPassParts(int side, RowRange rows) {
  for (const HookPart& part : *passParts_[side])
    part.hook->Rows(part.method, part.stage, passCtx_, rows);
}

template <class Mode>
struct TimeLoop<Mode>::PassThenHooksJob {
  TimeLoop* loop;
  BandPass pass;  // null: the hooks alone
  void* job;
  bool zones;  // the zones' pass of a phase block
};

// Band b's rows chunk by chunk: the hooks before the pass, the pass, the
// hooks after it. A chunk is stepped as a band of its own would be (the
// bands' order is free), and its rows are still cached when the hooks
// after the pass come back to them.
template <class Mode>
void TimeLoop<Mode>::PassThenHooks(void* context, int band) {
  const PassThenHooksJob& job = *static_cast<const PassThenHooksJob*>(context);
  TimeLoop& loop = *job.loop;
  const bool before = loop.passParts_[0] != nullptr, after = loop.passParts_[1] != nullptr;
  const RowRange rows = BandRowsWithEdges(loop.bands_, band, loop.view_.nY);
  BandTicks& ticks = loop.passTicks_[band];
  ticks = BandTicks{};
  int64_t now = NowTicks();
  const int chunkRows = job.zones && loop.hookChunkRows_ == 0 ? kZoneChunkRows : loop.chunkRows_;
  for (int begin = rows.begin; begin < rows.end; begin += chunkRows) {
    const RowRange chunk{begin, std::min(begin + chunkRows, rows.end)};
    if (before) {
      loop.RunPassParts(0, chunk);
      const int64_t done = NowTicks();
      ticks.value[0] += done - now;
      now = done;
    }
    if (job.pass) {
      loop.passRows_[band].rows = chunk;
      job.pass(job.job, band);
    }
    if (after) {
      const int64_t start = NowTicks();
      loop.RunPassParts(1, chunk);
      now = NowTicks();
      ticks.value[1] += now - start;
    } else if (before) {
      now = NowTicks();
    }
  }
  loop.passRows_[band].rows = RowRange{0, loop.view_.nY};
  ticks.end = NowTicks();
}

// Runs the pass (null: none) with the hooks it takes on, on the pool.
template <class Mode>
void TimeLoop<Mode>::RunPassWithHooks(BandPass pass, void* job, bool zones) {
  if (!passParts_[0] && !passParts_[1]) {
    if (pass) pool_->Run(pass, job);
    return;
  }
  PassThenHooksJob fused{this, pass, job, zones};
  pool_->Run(&PassThenHooks, &fused);
  passPartsDone_ = true;
}

// Band b's rows: its interior rows, the first band also row 0 and the last
// also row nY-1.
template <class Mode>
void TimeLoop<Mode>::HookRowsBand(void* context, int band) {
  const HookRowsJob& job = *static_cast<const HookRowsJob*>(context);
  const TimeLoop& loop = *job.loop;
  const RowRange rows = BandRowsWithEdges(loop.bands_, band, loop.view_.nY);
  for (const HookPart& part : *job.parts) part.hook->Rows(part.method, part.stage, job.ctx, rows);
}

template <class Mode>
void TimeLoop<Mode>::StepOfTime(int k) {
  PhaseList(
      k,
      [this, k] {
        if (card_)
          card_->NodePass(k);
        else
          NodePass(k);
      },
      !card_);
}

// The one phase list of a step of time (time_step_hook.h), timed per phase.
// A card part runs only while no error is set, as the hooks do. When the
// node pass runs on the pool (poolPass), the hooks' rows of C1 and C3 may
// go with it, each band's chunk by chunk around its own rows; the hook time
// of the band that ended last then counts to C1 and C3. Otherwise the hooks
// run whole on this thread: a pool run of their own costs a wake-up and a
// barrier per list, more than a port's few thousand nodes take.
template <class Mode>
template <class Pass>
void TimeLoop<Mode>::PhaseList(int k, Pass nodePass, bool poolPass) {
  auto noError = [this] { return !error_.IsError(); };
  const TimePhaseContext<Mode> ctx = Context(k);
  passParts_[0] = passParts_[1] = nullptr;
  passPartsDone_ = false;
  // C1: the port phase.
  const int64_t c0 = NowTicks();
  if (card_ && noError()) card_->FetchPortNodes();
  const bool before = poolPass && PreparePassParts(0, ctx);
  if (!before && poolPass) {
    RunHookLists({{&exciteGroups_, kHookExcite, &Hook::Excite},
                  {&saveGroups_, kHookSaveBeforeNodePass, &Hook::SaveBeforeNodePass}},
                 k);
  } else if (!before) {
    CallHooks(excite_, &Hook::Excite, k);
    CallHooks(save_, &Hook::SaveBeforeNodePass, k);
  }
  if (card_ && noError()) card_->SendPortNodes();
  const int64_t c1 = NowTicks();
  // C2: the node pass.
  const bool after = poolPass && PreparePassParts(1, ctx);
  if (noError()) nodePass();
  int64_t c2 = NowTicks();
  int64_t portHooks = 0, afterHooks = 0;
  if (passPartsDone_) {
    const BandTicks& last = LastBandToEnd(passTicks_);
    if (passParts_[0]) portHooks = last.value[0];
    if (passParts_[1]) afterHooks = last.value[1];
    portHooks = std::min(portHooks, c2 - c1);
    afterHooks = std::min(afterHooks, c2 - c1 - portHooks);
  }
  if (before && passParts_[0]) EndSplit(ctx, split_[0]);
  ticks_.portPhase += c1 - c0 + portHooks;
  c2 -= afterHooks;
  ticks_.nodePass += c2 - c1 - portHooks;
  // C3: ports put back, boundaries, MAGNETIC ports put back.
  if (card_) {
    if (noError()) card_->Boundaries(k);
  } else if (after) {
    if (passParts_[1] && !passPartsDone_ && noError()) {
      HookRowsJob job{this, passParts_[1], ctx};
      pool_->Run(&HookRowsBand, &job);
    }
    if (passParts_[1] && noError()) EndSplit(ctx, split_[1]);
  } else if (poolPass) {
    RunHookLists({{&restoreGroups_, kHookRestoreAfterNodePass, &Hook::RestoreAfterNodePass},
                  {&boundaryGroups_, kHookUpdateBoundaries, &Hook::UpdateBoundaries},
                  {&restoreAfterBoundariesGroups_, kHookRestoreAfterBoundaries,
                   &Hook::RestoreAfterBoundaries}},
                 k);
  } else {
    CallHooks(restore_, &Hook::RestoreAfterNodePass, k);
    CallHooks(boundaries_, &Hook::UpdateBoundaries, k);
    CallHooks(restoreAfterBoundaries_, &Hook::RestoreAfterBoundaries, k);
  }
  passParts_[0] = passParts_[1] = nullptr;
  const int64_t c3 = NowTicks();
  ticks_.boundaries += c3 - c2;
  // C5: field output.
  if (card_ && noError()) card_->ShareState(ctx);
  CallHooks(output_, &Hook::WriteOutput, k);
  int64_t c4 = NowTicks();
  ticks_.fieldOutput += c4 - c3;
  // C6, or D1 for the call that closes its window: accumulation.
  for (Hook* h : accumulate_) {
    if (error_.IsError()) break;
    const bool windowEnd = h->Accumulate(ctx);
    const int64_t c5 = NowTicks();
    (windowEnd ? ticks_.windowEnd : ticks_.accumulation) += c5 - c4;
    c4 = c5;
  }
  ++nT_;
  t_ += params_.dT;
}

// The node pass of one row at vector width V: each run's interior nodes
// (columns 1 .. nX-2) with the run's admittances.
template <class Mode>
template <class V>
[[gnu::always_inline]] inline void TimeLoop<Mode>::PassRow(const TimeLoop& loop,
                                                           const typename Mode::PhaseArrays& arrays,
                                                           int iy, ColumnRange columns,
                                                           SpanSum& sum) {
  const int nX = loop.view_.nX;
  const int firstColumn = std::max(columns.begin, 1);
  const int lastColumn = std::min(columns.end, nX - 1) - 1;
  const NodeMedium<Mode>& medium = loop.medium_;
  const auto* table = medium.AdmittanceTable();
  const int64_t rowStart = static_cast<int64_t>(iy) * nX;
  const StepRun* end = loop.passRuns_.End(iy);
  for (const StepRun* r = loop.passRuns_.Begin(iy); r != end; ++r) {
    const int first = std::max(r->first, firstColumn);
    const int last = std::min(r->first + r->count - 1, lastColumn);
    if (last < first) continue;
    const int64_t n0 = rowStart + first;
    const int64_t count = last - first + 1;
    if (r->graded < 0) {
      Mode::template UpdateRun<V>(arrays, UniformAdmittances<Admittance>{table[r->medium]}, n0,
                                  count, nX, sum);
    } else {
      const int64_t at = r->graded + (first - r->first);
      Mode::template UpdateRun<V>(
          arrays,
          GradedAdmittances<Admittance>{medium.GradedY(0) + at, medium.GradedY(1) + at,
                                        table[r->medium]},
          n0, count, nX, sum);
    }
  }
}

template <class Mode>
template <class V>
[[gnu::always_inline]] inline void TimeLoop<Mode>::PassBand(const PassJob& job, int band) {
  TimeLoop& loop = *job.loop;
  const RowBand rows = loop.bands_[band];
  const RowRange limit = loop.passRows_[band].rows;
  SpanSum sum;
  const ColumnRange all{1, loop.view_.nX - 1};
  const int end = std::min(rows.rowEnd, limit.end);
  for (int iy = std::max(rows.rowBegin, limit.begin); iy < end; ++iy)
    PassRow<V>(loop, job.arrays, iy, all, sum);
  loop.bandSums_[band].value += sum.Total();
}

// One band's part of a phase block: its tiles, or the seams it finishes.
template <class Mode>
template <class V>
[[gnu::always_inline]] inline void TimeLoop<Mode>::PassBand(const BlockJob& job, int band) {
  TimeLoop& loop = *job.loop;
  SpanSum* sums = loop.blockSums_[band].phase;
  auto row = [&](int iy, int j) __attribute__((always_inline)) {
    PassRow<V>(loop, job.arrays[j], iy, loop.plan_.columns.At(j), sums[j]);
  };
  if (!job.seams) {
    for (const BlockTile& tile : loop.plan_.tiles[band])
      ForSkewedRows(
          job.depth, [&](int j) { return tile.RowsAt(j); }, row);
  } else {
    for (int seam : loop.plan_.seams[band])
      ForSkewedRows(
          job.depth, [&](int j) { return SeamRowsAt(seam, j); }, row);
  }
}

// The zones of phase j: whole rows in the row zones, the strips in the
// other interior rows.
template <class Mode>
template <class V>
[[gnu::always_inline]] inline void TimeLoop<Mode>::PassBand(const ZoneJob& job, int band) {
  TimeLoop& loop = *job.loop;
  const BlockColumns& columns = loop.plan_.columns;
  const ColumnRange all{1, loop.view_.nX - 1};
  const RowRange whole = job.split ? RowRange{loop.bands_[band].rowBegin, loop.bands_[band].rowEnd}
                                   : RowRange{1, loop.view_.nY - 1};
  const RowRange limit = loop.passRows_[band].rows;
  const RowRange rows{std::max(whole.begin, limit.begin), std::min(whole.end, limit.end)};
  SpanSum& sum = loop.zoneSums_[band].sum;
  auto row = [&](int iy, ColumnRange cols) { PassRow<V>(loop, job.arrays, iy, cols, sum); };
  if (!columns.stripLeft && !columns.stripRight) {
    for (const BlockZone& zone : loop.plan_.zones) {
      const RowRange z = zone.RowsAt(job.j);
      for (int iy = std::max(z.begin, rows.begin); iy < std::min(z.end, rows.end); ++iy)
        row(iy, all);
    }
    return;
  }
  const ColumnRange left = columns.LeftStripAt(job.j), right = columns.RightStripAt(job.j);
  auto zone = loop.plan_.zones.begin();
  const auto zonesEnd = loop.plan_.zones.end();
  for (int iy = rows.begin; iy < rows.end; ++iy) {
    while (zone != zonesEnd && zone->RowsAt(job.j).end <= iy) ++zone;
    if (zone != zonesEnd && zone->RowsAt(job.j).begin <= iy) {
      row(iy, all);
    } else {
      if (left.begin < left.end) row(iy, left);
      if (right.begin < right.end) row(iy, right);
    }
  }
}

// One build of the band pass per vector width; StartPool picks the widest
// the processor has.
template <class Mode>
template <class Job>
void TimeLoop<Mode>::PassBandSse2(void* job, int band) {
  PassBand<kernels::Vec2>(*static_cast<const Job*>(job), band);
}
template <class Mode>
template <class Job>
[[gnu::target("avx2")]] void TimeLoop<Mode>::PassBandAvx2(void* job, int band) {
  PassBand<kernels::Vec4>(*static_cast<const Job*>(job), band);
}
template <class Mode>
template <class Job>
[[gnu::target("avx512f")]] void TimeLoop<Mode>::PassBandAvx512(void* job, int band) {
  PassBand<kernels::Vec8>(*static_cast<const Job*>(job), band);
}

template <class Mode>
template <class Job>
typename TimeLoop<Mode>::BandPass TimeLoop<Mode>::BandPassFor(int lanes) {
  if (lanes >= 8 && __builtin_cpu_supports("avx512f")) return &TimeLoop::PassBandAvx512<Job>;
  if (lanes >= 4 && __builtin_cpu_supports("avx2")) return &TimeLoop::PassBandAvx2<Job>;
  return &TimeLoop::PassBandSse2<Job>;
}

template <class Mode>
void TimeLoop<Mode>::NodePass(int k) {
  if (bands_.empty()) return;  // nY < 3: no interior row
  PassJob job{this, Mode::ArraysOfPhase(view_, k)};
  for (BandSum& s : bandSums_) s.value = 0.0;
  RunPassWithHooks(bandPass_, &job);
  double total = 0.0;
  for (size_t b = 0; b < bands_.size(); ++b) total += bandSums_[b].value;
  CheckFinite(total);
}

template <class Mode>
void TimeLoop<Mode>::CheckFinite(double total) {
  if (!std::isfinite(total)) {
    error_.SetErrorString(platform::FormatC(
        "Error : the field is not finite at time step %d (t=%lg%s) - the calculation diverges",
        nT_ + 1, RoundedTimeInUnits(t_ + params_.dT, params_.timeUnitFactor),
        params_.timeUnitName.c_str()));
  }
}

}  // namespace kor::core
