#pragma once
// NodePassRunner<Mode>: the node pass of one run on the processor. It owns
// the pool and its bands (one band of interior rows a thread), the pass's
// runs without the nodes hooks hold from it, the block plan and the vector
// width chosen for the run, and each band's sums and clocks.
//
// A pass comes in three forms: a single node pass over every band, a phase
// block (several node passes as tiles and seams, phase_blocks.h), and the
// zones' pass that ends each phase of a block. Each returns the total of
// its bands' SpanSum totals for the loop's health check: zero, or NaN when
// a value written was not finite. Each node's new value comes from the same
// operands in the same order in any band and at any vector width, so the
// results do not depend on the thread count.
//
// The hooks' row parts given with a pass (PassHooks) go with it: each band
// steps its rows chunk by chunk, running the parts before the pass on the
// chunk, the pass, then the parts after it, so a port's or wall's rows are
// still in the caches from the pass.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/row_bands.h"
#include "solver/core/loop/band_ticks.h"
#include "solver/core/loop/hook_parts.h"
#include "solver/core/loop/node_pass_pool.h"
#include "solver/core/loop/pass_runs.h"
#include "solver/core/loop/phase_blocks.h"

namespace kor::core {

// What the caller sets for the processor's pass (TimeLoop's setters).
struct NodePassSettings {
  int threads = 0;        // 0: NodePassThreads' automatic count
  int vectorLanes = 0;    // 0: the widest the processor offers
  int blockDepth = 0;     // 0: phase blocks where they pay
  int hookChunkRows = 0;  // 0: NodePassRunner's automatic chunks
};

template <class Mode>
class NodePassRunner {
 public:
  // Rows per chunk when hooks go with the pass: about kHookChunkNodes nodes,
  // and kZoneChunkRows rows in the zones' passes, which walk a few columns
  // of each row (the caches keep about that many rows of such a walk: rows
  // a power of two apart share cache sets).
  static constexpr int64_t kHookChunkNodes = 8192;
  static constexpr int kZoneChunkRows = 32;
  static constexpr int kMaxBlockDepth = Mode::kPhasesPerTurn;

  explicit NodePassRunner(const NodeMedium<Mode>& medium) : medium_(medium) {}
  ~NodePassRunner() { Stop(); }
  NodePassRunner(const NodePassRunner&) = delete;
  NodePassRunner& operator=(const NodePassRunner&) = delete;

  NodePassSettings& Settings() { return settings_; }

  // The start of a run, in two steps. The bands of view's grid: false, with
  // the error set, when they do not cover the interior rows once.
  bool PlanBands(const SNodeState& view, CKorLibError& error);
  // The pass's runs without the held nodes, the block plan around the
  // hooks' regions (blocks: the processor holds the state), the pool.
  void Start(std::vector<int64_t> held, const std::vector<NodeRegion>& hookRegions, bool blocks);
  // Ends the run's pool, adding its workers' time to the totals.
  void Stop();
  bool Running() const { return pool_ != nullptr; }

  // The grid of the run (empty before the first).
  const SNodeState& View() const { return view_; }
  int BandCount() const { return static_cast<int>(bands_.size()); }
  // Phase blocks of plan_.depth node passes apply to this run.
  bool BlocksApply() const { return blocks_ && plan_.depth >= 2 && !bands_.empty(); }
  int BlockDepth() const { return plan_.depth; }
  int PassesPerBlock() const { return passesPerBlock_; }
  // The zones' pass and the hooks' rows go to the pool whatever the load:
  // the caller set the depth, or the pool is this thread alone.
  bool ZonePassOnPool() const { return settings_.blockDepth > 0 || bands_.size() == 1; }

  // Phase k's node pass over every band, with the hooks' parts.
  double NodePass(int k, PassHooks<Mode>& hooks);
  // Phases k0 .. k0+depth-1 as one block (no hooks); their totals come
  // with the zones' pass of each phase.
  void BlockPass(int k0, int depth);
  // Phase j of the block as phase k: the zones' rows, with the hooks' parts;
  // on this thread alone unless onPool or hooks' parts go with it.
  double ZonePass(int k, int j, bool onPool, PassHooks<Mode>& hooks);
  // One pool run of row parts, each band with its rows.
  void RunHookRows(const HookRun<Mode>& parts, const TimePhaseContext<Mode>& ctx);

  // User and system seconds of the pool's worker threads over all runs.
  double WorkerUserSeconds() const { return workerUserSeconds_; }
  double WorkerSystemSeconds() const { return workerSystemSeconds_; }

 private:
  using Admittance = typename Mode::Admittance;
  using BandPass = void (*)(void* job, int band);
  struct PassJob;
  struct BlockJob;
  struct ZoneJob;
  struct FusedJob;
  struct HookRowsJob;
  // One band's running figures, on a cache line of its own.
  struct alignas(64) BandWork {
    RowRange rows{0, 0};  // what its pass steps in the current chunk
    double passSum = 0.0;
    SpanSum zoneSum;
    SpanSum blockSum[kMaxBlockDepth];  // per phase of a block
  };
  // The band pass of each job, at the run's vector width.
  struct BandPasses {
    BandPass plain = nullptr;
    BandPass block = nullptr;
    BandPass zone = nullptr;
  };

  // One band's part of a job: its rows of a single node pass, its part of
  // a phase block, or its rows of the zones.
  template <class V>
  static void PassBand(const PassJob& job, int band);
  template <class V>
  static void PassBand(const BlockJob& job, int band);
  template <class V>
  static void PassBand(const ZoneJob& job, int band);
  // Columns `columns` of row iy (interior columns only).
  template <class V>
  static void PassRow(const NodePassRunner& runner, const typename Mode::PhaseArrays& arrays,
                      int iy, ColumnRange columns, SpanSum& sum);
  template <class Job>
  static void PassBandSse2(void* job, int band);
  template <class Job>
  static void PassBandAvx2(void* job, int band);
  template <class Job>
  static void PassBandAvx512(void* job, int band);
  template <class Job>
  static BandPass BandPassFor(int lanes);
  static void PassThenHooks(void* job, int band);
  static void HookRowsBand(void* job, int band);
  // Runs the pass (null: none) on the pool, with the hooks when any.
  void RunPassWithHooks(BandPass pass, void* job, bool zones, PassHooks<Mode>& hooks);

  const NodeMedium<Mode>& medium_;
  NodePassSettings settings_;
  SNodeState view_;
  std::vector<RowBand> bands_;
  std::vector<BandWork> work_;
  std::vector<BandTicks> ticks_;
  PassRuns passRuns_;  // the medium's runs without the nodes hooks hold
  BandPasses passes_;
  int chunkRows_ = 1;
  BlockPlan plan_;
  bool planHasSeams_ = false;
  bool blocks_ = false;
  int passesPerBlock_ = 1;
  bool splitZones_ = false;  // the zones' pass goes to the pool
  std::unique_ptr<NodePassPool> pool_;
  double workerUserSeconds_ = 0.0;
  double workerSystemSeconds_ = 0.0;
};

}  // namespace kor::core
