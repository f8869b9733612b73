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
// Threads: RunTimeLoop starts a NodePassPool for the run. Each node pass
// splits the interior rows into one band per thread (a split that misses a
// row ends the run with an error); each node's new value
// comes from the same operands in the same order in any band, so results
// do not depend on the thread count. Hooks run on the calling thread,
// except the parts of the hooks that split their work by rows
// (time_step_hook.h): those run on the pool, each band on its own rows.
// On large grids several node passes of a turn run as one block
// (phase_blocks.h): the rows the hooks work on are stepped with them phase
// after phase, the other rows ahead of them, with the same bits. On the
// processor the pass leaves out the nodes that hooks hold from it
// (TimeStepHook::HoldFromPass), whose result they would put back at once.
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
#include <memory>
#include <span>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/row_bands.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/loop/band_ticks.h"
#include "solver/core/loop/faster_way_trial.h"
#include "solver/core/loop/pass_runs.h"
#include "solver/core/loop/phase_blocks.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

class NodePassPool;
class CalculationHost;

// Time spent per phase, in nanoseconds of the steady clock; only increased.
struct LoopTicks {
  // Excite and SaveBeforeNodePass, with their rows when the node pass takes
  // them on (the hook time of the band that ended last).
  int64_t portPhase = 0;
  int64_t nodePass = 0;      // without the hooks' rows it took on
  int64_t boundaries = 0;    // restores and UpdateBoundaries
  int64_t fieldOutput = 0;   // WriteOutput
  int64_t accumulation = 0;  // Accumulate
  int64_t windowEnd = 0;     // an Accumulate call that closed its window
  int64_t progressTexts = 0;
  int64_t loopTotal = 0;  // the whole loop, wall time
};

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
  ~TimeLoop();
  TimeLoop(const TimeLoop&) = delete;
  TimeLoop& operator=(const TimeLoop&) = delete;

  // The hooks in calling order (borrowed). Requires: not while running.
  void SetHooks(const std::vector<Hook*>& hooks);
  // Threads of the node pass (NodePassThreads); 0 (the default) = the
  // processors of the process's affinity mask, fewer on grids below
  // kMinNodesPerBand nodes a thread. Never more bands than interior rows.
  // The medium and the state arrays are first touched on the same bands
  // when given the same count (InitNodeArray).
  void SetThreadCount(int threads) { threadCount_ = threads; }
  // Doubles per vector of the node pass: 2, 4 or 8, never more than the
  // processor offers; 0 (the default) = the widest it offers. The results
  // are the same bits at every width.
  void SetVectorLanes(int lanes) { vectorLanes_ = lanes; }
  // Node passes per phase block: 1 = one pass at a time; 0 (the default) =
  // a whole turn when the state has kMinBlockedStateBytes and the rows the
  // hooks work on are few, else 1. Fewer when the bands are too low for
  // the depth; 1 when a hook works on every row.
  void SetBlockDepth(int phases) { blockDepth_ = phases; }
  // Rows per chunk when the hooks go with the node pass: each band runs its
  // hooks before the pass, its pass and its hooks after it chunk by chunk,
  // so a port's or wall's rows are still in the caches from the pass.
  // 0 (the default) = about kHookChunkNodes nodes a chunk, and
  // kZoneChunkRows rows in the zones' passes of phase blocks, which walk a
  // few columns of each row (the caches keep about that many rows of such
  // a walk: rows a power of two apart share cache sets).
  static constexpr int64_t kHookChunkNodes = 8192;
  static constexpr int kZoneChunkRows = 32;
  void SetHookChunkRows(int rows) { hookChunkRows_ = std::max(rows, 0); }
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
  double WorkerUserSeconds() const { return workerUserSeconds_; }
  double WorkerSystemSeconds() const { return workerSystemSeconds_; }
  int BandCount() const { return static_cast<int>(bands_.size()); }
  // Node passes per block of the last run (1: one pass at a time, also
  // when the card stepped).
  int BlockDepth() const { return passesPerBlock_; }

 private:
  struct PassJob;
  struct BlockJob;
  struct ZoneJob;
  using Admittance = typename Mode::Admittance;
  using HookCall = void (TimeStepHook<Mode>::*)(const TimePhaseContext<Mode>&);
  using BandPass = void (*)(void* job, int band);
  // One band's part of a job: its rows of a single node pass, or its part
  // of a phase block.
  template <class V>
  static void PassBand(const PassJob& job, int band);
  template <class V>
  static void PassBand(const BlockJob& job, int band);
  template <class V>
  static void PassBand(const ZoneJob& job, int band);
  // Columns `columns` of row iy (interior columns only).
  template <class V>
  static void PassRow(const TimeLoop& loop, const typename Mode::PhaseArrays& arrays, int iy,
                      ColumnRange columns, SpanSum& sum);
  template <class Job>
  static void PassBandSse2(void* job, int band);
  template <class Job>
  static void PassBandAvx2(void* job, int band);
  template <class Job>
  static void PassBandAvx512(void* job, int band);
  template <class Job>
  static BandPass BandPassFor(int lanes);
  bool BlocksApply() const;
  // The processor holds the state and the hooks may split by rows, hold
  // nodes from the pass and go with it (not the card, not the reference).
  bool SplitOnProcessor() const { return !card_ && !wholeHooksReference_; }
  // Phases k0 .. k0+depth-1 as one block; time advances by depth steps.
  // hooksOnPool: the zones' hooks go with the zones' pass to the pool.
  void StepsOfTimeInBlock(int k0, int depth, bool hooksOnPool);
  // The phase list of a step of time with nodePass as its node pass.
  template <class Pass>
  void PhaseList(int k, Pass nodePass, bool poolPass);
  // Phase j of a block: the zones' rows, then the health check of the
  // phase's whole pass.
  void ZonePass(int k, int j);
  // The pass's runs for the run, without the nodes the hooks hold.
  void HoldNodesFromPass();
  // The nodes the hooks of the state-writing methods work on.
  std::vector<NodeRegion> HookRegions() const;
  // The hooks of the state-writing methods, each once, in list order.
  std::vector<Hook*> StateHooks() const;
  // The health check of one phase's node pass (total of its bands' SpanSum
  // totals: zero, or NaN when a value was not finite).
  void CheckFinite(double total);
  void CallHooks(const std::vector<Hook*>& list, HookCall method, int k);
  // Hooks of one method list in calling order: runs of hooks split by rows
  // (together while their regions do not overlap) and single hooks.
  struct HookGroup {
    std::vector<Hook*> hooks;
    bool split = false;
    int stages = 0;
    bool beforePass = true;  // every hook's RowSplit::beforePass
  };
  struct HookList {
    const std::vector<HookGroup>* groups;
    HookMethod method;
    HookCall call;
  };
  struct HookPart {
    Hook* hook;
    HookMethod method;
    int stage;
  };
  struct HookRowsJob;
  static void HookRowsBand(void* job, int band);
  void GroupHooks(bool split);
  // The lists of one part of the phase list, in order: in one pool run per
  // stage when each list is one split group, else list by list.
  template <size_t N>
  void RunHookLists(const HookList (&lists)[N], int k);
  void RunHooks(const HookList& list, const TimePhaseContext<Mode>& ctx);
  // Split groups, each with its method, in order: BeginRows, the stages on
  // the pool, EndRows.
  struct SplitState {
    std::vector<std::pair<Hook*, HookMethod>> begun;
    std::vector<std::vector<HookPart>> runs;  // pool runs, each its parts
  };
  using SplitGroup = std::pair<const HookGroup*, HookMethod>;
  void RunSplit(std::span<const SplitGroup> groups, const TimePhaseContext<Mode>& ctx,
                SplitState& state);
  // RunSplit's parts: the BeginRows calls and the runs (returns how many),
  // and the EndRows calls.
  size_t BeginSplit(std::span<const SplitGroup> groups, const TimePhaseContext<Mode>& ctx,
                    SplitState& state);
  void EndSplit(const TimePhaseContext<Mode>& ctx, SplitState& state);
  // The hooks of C1 (side 0) or C3 (side 1) as parts that each band of a
  // node pass on the pool takes on with its own rows.
  bool PreparePassParts(int side, const TimePhaseContext<Mode>& ctx);
  void RunPassParts(int side, RowRange rows);
  void RunPassWithHooks(BandPass pass, void* job, bool zones = false);
  struct PassThenHooksJob;
  static void PassThenHooks(void* job, int band);
  void NodePass(int k);
  void ShowProgress();
  // False with the error set when the bands do not cover the interior rows.
  bool StartPool();
  void StopPool();
  TimePhaseContext<Mode> Context(int k) const;

  NodeStateArrays<Mode>& state_;
  const NodeMedium<Mode>& medium_;
  const StepParameters& params_;
  std::atomic<int>& running_;
  CKorLibError& error_;
  CalculationHost& messages_;

  std::vector<Hook*> excite_, save_, restore_, boundaries_, restoreAfterBoundaries_, output_,
      accumulate_;
  std::vector<HookGroup> exciteGroups_, saveGroups_, restoreGroups_, boundaryGroups_,
      restoreAfterBoundariesGroups_;
  SplitState split_[2];                             // C1's (and any list run on its own), C3's
  const std::vector<HookPart>* passParts_[2] = {};  // what the node pass takes on
  TimePhaseContext<Mode> passCtx_;
  bool passPartsDone_ = false;
  std::vector<BandTicks> passTicks_;
  // Per band: the rows its node pass steps in the current chunk (all rows
  // unless the hooks go with the pass).
  struct alignas(64) PassRows {
    RowRange rows{0, 0};
  };
  std::vector<PassRows> passRows_;
  int hookChunkRows_ = 0;
  bool wholeHooksReference_ = false;
  int chunkRows_ = 1;  // of the current run
  CardStepParts<Mode>* card_ = nullptr;
  std::function<void()> beforeTurn_;
  int threadCount_ = 0;
  std::unique_ptr<NodePassPool> pool_;
  int vectorLanes_ = 0;
  BandPass bandPass_ = nullptr;  // chosen once per run
  BandPass blockPass_ = nullptr;
  BandPass zonePass_ = nullptr;
  int blockDepth_ = 0;
  BlockPlan plan_;
  bool planHasSeams_ = false;
  int passesPerBlock_ = 1;
  bool splitZones_ = false;
  bool zoneHooksOnPool_ = false;
  bool zoneHooksByTrial_ = false;  // the faster place of the two, found by trial
  FasterWayTrial zoneHooksTrial_;
  struct alignas(64) ZoneSum {
    SpanSum sum;
  };
  std::vector<ZoneSum> zoneSums_;
  std::vector<RowBand> bands_;
  PassRuns passRuns_;  // the medium's runs without the nodes hooks hold
  struct alignas(64) BandSum {
    double value = 0.0;
  };
  std::vector<BandSum> bandSums_;
  // Per band and phase of a block: the sums of the values written.
  static constexpr int kMaxBlockDepth = Mode::kPhasesPerTurn;
  struct alignas(64) BlockSums {
    SpanSum phase[kMaxBlockDepth];
  };
  std::vector<BlockSums> blockSums_;
  SNodeState view_;

  int nT_ = 0;
  double t_ = 0.0;
  int progressCounter_ = 0;
  std::time_t loopStartTime_ = 0;
  std::time_t loopNowTime_ = 0;
  LoopTicks ticks_;
  double workerUserSeconds_ = 0.0;
  double workerSystemSeconds_ = 0.0;
};

}  // namespace kor::core
