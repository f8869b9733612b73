#pragma once
// Template bodies of TimeLoop; instantiated in mode_instantiations.cpp.

#include <algorithm>
#include <cmath>

#include "platform/c_locale.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/hook_schedule_impl.h"
#include "solver/core/loop/loop_progress_text.h"
#include "solver/core/loop/node_pass_runner_impl.h"
#include "solver/core/loop/time_loop.h"

namespace kor::core {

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
      runner_(medium),
      schedule_(runner_, error),
      t_(params.tStart) {}

// The bands first (a grid they do not cover ends the run), then what the
// hooks hold from the pass and where they work, for the pass's runs and
// its block plan, then the hooks' groups on those bands.
template <class Mode>
bool TimeLoop<Mode>::StartRun() {
  if (!runner_.PlanBands(state_.View(), error_)) return false;
  const SNodeState& view = runner_.View();
  const bool split = SplitOnProcessor();
  std::vector<int64_t> held = schedule_.HoldFromPass(split);
  runner_.Start(std::move(held), schedule_.StateRegions(view), !card_);
  schedule_.Group(view, runner_.BandCount() > 0 && split);
  // The zones' pass with the hooks' rows on the pool beats both run on this
  // thread while the processors are free, and loses to it when they are
  // shared (a pool run then waits for every thread to be scheduled; the
  // block plan keeps the zones to what one thread steps quickly), so the
  // faster place is found by trial as the run goes.
  schedule_.PlaceZoneHooks(runner_.ZonePassOnPool(), split);
  return true;
}

template <class Mode>
TimePhaseContext<Mode> TimeLoop<Mode>::Context(int k) const {
  TimePhaseContext<Mode> c;
  c.phase = k;
  c.nT = nT_;
  c.t = t_;
  c.omegaT = t_ * params_.freqHz * 2 * kPiTruncated;
  c.state = &runner_.View();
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
  if (!StartRun()) return LoopEnd::kFailed;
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
    messages_.Progressed();
    progressCounter_ += Mode::kPhasesPerTurn;
  }
  runner_.Stop();
  messages_.Progressed();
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
  if (!runner_.Running() && !StartRun()) return;
  if (runner_.BlocksApply()) {
    const int depth = runner_.BlockDepth();
    const bool hooksOnPool = schedule_.ZoneHooksOnPool();
    const int64_t begin = NowTicks();
    for (int k = 0; k < Mode::kPhasesPerTurn; k += depth)
      StepsOfTimeInBlock(k, std::min(depth, Mode::kPhasesPerTurn - k), hooksOnPool);
    schedule_.RecordZoneTurn(NowTicks() - begin);
    return;
  }
  for (int k = 0; k < Mode::kPhasesPerTurn; ++k) StepOfTime(k);
}

// The block's node passes first, then each phase's step of time with the
// zones as its node pass.
template <class Mode>
void TimeLoop<Mode>::StepsOfTimeInBlock(int k0, int depth, bool hooksOnPool) {
  if (depth == 1 || error_.IsError()) {
    for (int j = 0; j < depth; ++j) StepOfTime(k0 + j);
    return;
  }
  const int64_t begin = NowTicks();
  runner_.BlockPass(k0, depth);
  ticks_.nodePass += NowTicks() - begin;
  // The trial's way for this thread keeps the zones here too.
  const bool zonesOnPool = hooksOnPool || !schedule_.ZoneHooksByTrial();
  for (int j = 0; j < depth; ++j) {
    const int k = k0 + j;
    PhaseList(
        k,
        [this, k, j, zonesOnPool](PassHooks<Mode>& hooks) {
          CheckFinite(runner_.ZonePass(k, j, zonesOnPool, hooks));
        },
        hooksOnPool);
  }
}

template <class Mode>
void TimeLoop<Mode>::StepOfTime(int k) {
  PhaseList(
      k,
      [this, k](PassHooks<Mode>& hooks) {
        if (card_)
          card_->NodePass(k);
        else
          CheckFinite(runner_.NodePass(k, hooks));
      },
      !card_);
}

// The one phase list of a step of time (time_step_hook.h), timed per phase.
// A card part runs only while no error is set, as the hooks do. When the
// node pass runs on the pool (onPool), the hooks' rows of C1 and C3 may go
// with it, each band's chunk by chunk around its own rows; the hook time
// of the band that ended last then counts to C1 and C3. Otherwise the hooks
// run whole on this thread: a pool run of their own costs a wake-up and a
// barrier per list, more than a port's few thousand nodes take.
template <class Mode>
template <class Pass>
void TimeLoop<Mode>::PhaseList(int k, Pass nodePass, bool onPool) {
  auto noError = [this] { return !error_.IsError(); };
  const TimePhaseContext<Mode> ctx = Context(k);
  PassHooks<Mode> hooks;
  // C1: the port phase.
  const int64_t c0 = NowTicks();
  if (card_ && noError()) card_->FetchPortNodes();
  schedule_.BeforePass(ctx, onPool, hooks);
  if (card_ && noError()) card_->SendPortNodes();
  const int64_t c1 = NowTicks();
  // C2: the node pass.
  const bool afterPrepared = schedule_.PrepareAfterPass(ctx, onPool, hooks);
  if (noError()) nodePass(hooks);
  int64_t c2 = NowTicks();
  const int64_t portHooks = std::min(hooks.beforeTicks, c2 - c1);
  const int64_t afterHooks = std::min(hooks.afterTicks, c2 - c1 - portHooks);
  schedule_.EndBeforePass(ctx, hooks);
  ticks_.portPhase += c1 - c0 + portHooks;
  c2 -= afterHooks;
  ticks_.nodePass += c2 - c1 - portHooks;
  // C3: ports put back, boundaries, MAGNETIC ports put back.
  if (card_) {
    if (noError()) card_->Boundaries(k);
  } else {
    schedule_.AfterPass(ctx, onPool, afterPrepared, hooks);
  }
  const int64_t c3 = NowTicks();
  ticks_.boundaries += c3 - c2;
  // C5: field output.
  if (card_ && noError()) card_->ShareState(ctx);
  schedule_.WriteOutput(ctx);
  int64_t c4 = NowTicks();
  ticks_.fieldOutput += c4 - c3;
  // C6, or D1 for the call that closes its window: accumulation.
  for (Hook* h : schedule_.Accumulators()) {
    if (error_.IsError()) break;
    const bool windowEnd = h->Accumulate(ctx);
    const int64_t c5 = NowTicks();
    (windowEnd ? ticks_.windowEnd : ticks_.accumulation) += c5 - c4;
    c4 = c5;
  }
  ++nT_;
  t_ += params_.dT;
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
