#pragma once
// TimeLoop<Mode>: advances the grid of one step from its current time step
// to nTmax, a loop turn (Mode::kPhasesPerTurn steps of time) at a time.
// Every step of time follows one phase list (StepOfTime): the hooks of
// time_step_hook.h around the node pass, on the processor or, with a card
// step set, with the card doing the node pass and the boundaries.
//
// Ownership: everything is borrowed and must outlive the loop: the state
// arrays (the only thing the loop writes besides what hooks write), the
// medium, the parameters (read at every RunTimeLoop, so a caller may raise
// nTmax between runs), the running flag, the error holder and the message
// sink. The loop's own state is nT, t, the progress counter and the
// elapsed-time clock; so a stopped loop run again continues with exactly
// the bits an uninterrupted run would have produced.
//
// Parts: the loop keeps the phase list, time, progress and health. Where
// and in what order the hooks run is the HookSchedule's (hook_schedule.h);
// the pool, its bands and the node passes are the NodePassRunner's
// (node_pass_runner.h), started for each run. Each node pass splits the
// interior rows into one band per thread (a split that misses a row ends
// the run with an error), and the results do not depend on the thread
// count. Hooks run on the calling thread, except the parts of the hooks
// that split their work by rows (time_step_hook.h): those run on the pool,
// each band on its own rows, or go with the node pass. On large grids
// several node passes of a turn run as one block (phase_blocks.h): the
// rows the hooks work on are stepped with them phase after phase, the
// other rows ahead of them, with the same bits. On the processor the pass
// leaves out the nodes that hooks hold from it (TimeStepHook::HoldFromPass),
// whose result they would put back at once.
//
// Health: each band tests every value it wrote for finiteness (SpanSum); a
// value that is not finite ends the run with an error at the step that
// wrote it, on any thread count (a diverging medium never reports success,
// a large finite field is not called diverging).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/loop/hook_schedule.h"
#include "solver/core/loop/node_pass_runner.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

class CalculationHost;

// Time spent per phase, in nanoseconds of the steady clock; only increased.
struct LoopTicks {
  // Excite and SaveBeforeNodePass, with their rows when the node pass takes
  // them on (the hook time of the band that ended last, PassHooks).
  int64_t portPhase = 0;
  int64_t nodePass = 0;      // without the hooks' rows it took on
  int64_t boundaries = 0;    // restores and UpdateBoundaries
  int64_t fieldOutput = 0;   // WriteOutput
  int64_t accumulation = 0;  // Accumulate
  int64_t windowEnd = 0;     // an Accumulate call that closed its window
  int64_t progressTexts = 0;
  int64_t loopTotal = 0;  // the whole loop, wall time
};

// The time steps a whole run of the loop calculates: nTmax rounded up to
// whole turns, as many as the signal file gets lines (at most INT32_MAX).
constexpr int32_t TimeStepsOfWholeTurns(int32_t nTmax, int phasesPerTurn) {
  if (nTmax <= 0 || phasesPerTurn <= 0) return nTmax;
  const int64_t turns = (static_cast<int64_t>(nTmax) + phasesPerTurn - 1) / phasesPerTurn;
  return static_cast<int32_t>(std::min<int64_t>(turns * phasesPerTurn, INT32_MAX));
}

enum class LoopEnd {
  kNotRun,     // error already set or running flag clear on entry
  kCompleted,  // nT >= nTmax with no error
  kStopped,    // running flag cleared; a later RunTimeLoop continues
  kFailed,     // error set by a hook, the health check or the card
};

// The parts of a step of time that a card does when the state lives there
// (the card path); the loop's one phase list (TimeLoop::StepOfTime) calls
// them in place of its own node pass and boundary hooks. Each returns false
// after setting the loop's error when the card failed.
template <class Mode>
class CardStepParts {
 public:
  virtual ~CardStepParts() = default;
  // Port phase: the nodes the port hooks read and write to the host before
  // Excite, and back to the card after SaveBeforeNodePass.
  virtual bool FetchPortNodes() = 0;
  virtual bool SendPortNodes() = 0;
  // Node pass of phase k.
  virtual bool NodePass(int k) = 0;
  // In place of the hooks' RestoreAfterNodePass, UpdateBoundaries and
  // RestoreAfterBoundaries, in that order.
  virtual bool Boundaries(int k) = 0;
  // Before WriteOutput: the whole state to the host when a hook of this
  // phase reads it.
  virtual bool ShareState(const TimePhaseContext<Mode>& ctx) = 0;
};

template <class Mode>
class TimeLoop {
 public:
  using Hook = TimeStepHook<Mode>;

  // nT starts at 0 and t at params.tStart.
  TimeLoop(NodeStateArrays<Mode>& state, const NodeMedium<Mode>& medium,
           const StepParameters& params, std::atomic<int>& running, CKorLibError& error,
           CalculationHost& messages);
  ~TimeLoop() = default;
  TimeLoop(const TimeLoop&) = delete;
  TimeLoop& operator=(const TimeLoop&) = delete;

  // The hooks in calling order (borrowed). Requires: not while running.
  void SetHooks(const std::vector<Hook*>& hooks) { schedule_.SetHooks(hooks); }
  // Threads of the node pass (NodePassThreads); 0 (the default) = the
  // processors of the process's affinity mask, fewer on grids below
  // kMinNodesPerBand nodes a thread. Never more bands than interior rows.
  // The medium and the state arrays are first touched on the same bands
  // when given the same count (InitNodeArray).
  void SetThreadCount(int threads) { runner_.Settings().threads = threads; }
  // Doubles per vector of the node pass: 2, 4 or 8, never more than the
  // processor offers; 0 (the default) = the widest it offers. The results
  // are the same bits at every width.
  void SetVectorLanes(int lanes) { runner_.Settings().vectorLanes = lanes; }
  // Node passes per phase block: 1 = one pass at a time; 0 (the default) =
  // a whole turn when the state has kMinBlockedStateBytes and the rows the
  // hooks work on are few, else 1. Fewer when the bands are too low for
  // the depth; 1 when a hook works on every row.
  void SetBlockDepth(int phases) { runner_.Settings().blockDepth = phases; }
  // Rows per chunk when the hooks go with the node pass; 0 (the default) =
  // the runner's automatic chunks (NodePassRunner::kHookChunkNodes).
  void SetHookChunkRows(int rows) { runner_.Settings().hookChunkRows = std::max(rows, 0); }
  // The order the split is checked against (off by default): the hooks run
  // whole on the calling thread, every method over all its nodes; no node
  // is held from the pass and the hooks' place is not found by trial.
  void SetWholeHooksReference(bool on) { wholeHooksReference_ = on; }
  // Null (the default): the state lives in the processor's arrays.
  void SetCardStep(CardStepParts<Mode>* card) { card_ = card; }
  // Called before every turn (null: nothing).
  void SetBeforeTurn(std::function<void()> call) { beforeTurn_ = std::move(call); }

  // Runs turns while nT < nTmax, the running flag is set (tested once per
  // turn, relaxed) and no error is set. Shows "Run Step %d", the progress
  // texts every 100 steps of time, the stop or end text.
  LoopEnd RunTimeLoop();

  // One turn: StepOfTime for each phase k. Nothing when the error is set
  // or the running flag is clear.
  void Turn();
  // One step of time of phase k: the fixed list of time_step_hook.h, on the
  // processor or with the card's parts. Once the error is set the remaining
  // phases do nothing; time still advances.
  void StepOfTime(int k);

  int NT() const { return nT_; }
  double T() const { return t_; }
  const LoopTicks& Ticks() const { return ticks_; }
  // User and system seconds of the pool's worker threads over all runs (the
  // calculation thread's own time is measured by its owner).
  double WorkerUserSeconds() const { return runner_.WorkerUserSeconds(); }
  double WorkerSystemSeconds() const { return runner_.WorkerSystemSeconds(); }
  int BandCount() const { return runner_.BandCount(); }
  // Node passes per block of the last run (1: one pass at a time, also
  // when the card stepped).
  int BlockDepth() const { return runner_.PassesPerBlock(); }

 private:
  // The processor holds the state and the hooks may split by rows, hold
  // nodes from the pass and go with it (not the card, not the reference).
  bool SplitOnProcessor() const { return !card_ && !wholeHooksReference_; }
  // False with the error set when the bands do not cover the interior rows.
  bool StartRun();
  // Phases k0 .. k0+depth-1 as one block; time advances by depth steps.
  // hooksOnPool: the zones' hooks go with the zones' pass to the pool; else
  // they run whole, and where the trial chose this thread the zones too.
  void StepsOfTimeInBlock(int k0, int depth, bool hooksOnPool);
  // The phase list of a step of time with nodePass(hooks) as its node pass;
  // onPool: the pass runs on the pool and the hooks may go with it.
  template <class Pass>
  void PhaseList(int k, Pass nodePass, bool onPool);
  // The health check of one phase's node pass (its bands' total: zero, or
  // NaN when a value was not finite).
  void CheckFinite(double total);
  void ShowProgress();
  TimePhaseContext<Mode> Context(int k) const;

  NodeStateArrays<Mode>& state_;
  const NodeMedium<Mode>& medium_;
  const StepParameters& params_;
  std::atomic<int>& running_;
  CKorLibError& error_;
  CalculationHost& messages_;

  NodePassRunner<Mode> runner_;
  HookSchedule<Mode> schedule_;
  bool wholeHooksReference_ = false;
  CardStepParts<Mode>* card_ = nullptr;
  std::function<void()> beforeTurn_;

  int nT_ = 0;
  double t_ = 0.0;
  int progressCounter_ = 0;
  std::time_t loopStartTime_ = 0;
  std::time_t loopNowTime_ = 0;
  LoopTicks ticks_;
};

}  // namespace kor::core
