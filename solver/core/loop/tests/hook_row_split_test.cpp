// Hooks that split their work by rows: which rows each band gets, the
// barrier between stages, the parts kept on the calling thread, and the
// row index the hooks walk.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "solver/core/loop/faster_way_trial.h"
#include "solver/core/loop/node_pass_bands.h"
#include "solver/core/loop/node_rows.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

namespace kor::core {
namespace {

using testing::TestGrid;

TEST(NodeRows, PositionsByRowInListOrderWithinARow) {
  // nX 10, nY 5: rows 3, 0, 3, 1, 4 (past the grid), 0 (before it).
  const std::vector<int64_t> nodes{31, 2, 35, 14, 77, -3};
  const NodeRows rows(nodes.data(), nodes.size(), 10, 5);
  struct Case {
    RowRange range;
    std::vector<size_t> positions;
  };
  for (const Case& c : std::vector<Case>{{{0, 5}, {1, 5, 3, 0, 2, 4}},
                                         {{0, 1}, {1, 5}},
                                         {{1, 4}, {3, 0, 2}},
                                         {{4, 9}, {4}},
                                         {{-7, 1}, {1, 5}},
                                         {{2, 2}, {}},
                                         {{3, 1}, {}}}) {
    std::vector<size_t> got;
    rows.ForEach(c.range, [&](size_t i) { got.push_back(i); });
    EXPECT_EQ(got, c.positions) << c.range.begin << " .. " << c.range.end;
  }
}

// Counts the rows each stage of its split methods gets, and where its
// parts run.
class RowProbe : public TimeStepHook<XModeTraits> {
 public:
  // Its nodes: the first regionRows rows.
  explicit RowProbe(int nY, int regionRows = 1)
      : stage0(nY), stage1(nY), boundaryRows(nY), regionRows_(regionRows) {}
  unsigned Methods() const override { return kHookExcite | kHookUpdateBoundaries; }
  void AddStateRegions(const SNodeState&, std::vector<NodeRegion>& r) const override {
    r.push_back({{0, regionRows_}, kAllIndices});
  }
  RowSplit PrepareRowSplit(const SNodeState&) override {
    ++prepared;
    return {kHookExcite | kHookUpdateBoundaries, false};
  }
  int RowStages(HookMethod m) const override { return m == kHookExcite ? 2 : 1; }
  bool BeginRows(HookMethod, const Context&) override {
    onCaller = onCaller && std::this_thread::get_id() == caller;
    ++begun;
    return true;
  }
  void Rows(HookMethod m, int stage, const Context&, RowRange rows) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    }
    for (int r = rows.begin; r < rows.end; ++r) {
      if (m == kHookUpdateBoundaries) {
        ++boundaryRows[r];
      } else if (stage == 0) {
        ++stage0[r];
      } else {
        // Every row's stage 0 of this step is done before any stage 1.
        for (const auto& c : stage0)
          if (c.load() != steps + 1) barrierMissed = true;
        ++stage1[r];
      }
    }
  }
  void EndRows(HookMethod m, const Context&) override {
    onCaller = onCaller && std::this_thread::get_id() == caller;
    if (m == kHookUpdateBoundaries) ++steps;
  }
  void Excite(const Context&) override { ++whole; }
  void UpdateBoundaries(const Context&) override { ++whole; }

  std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> stage0, stage1, boundaryRows;
  std::set<std::thread::id> threads;
  std::mutex mutex;
  int steps = 0, begun = 0, whole = 0, prepared = 0;
  bool onCaller = true;
  std::atomic<bool> barrierMissed{false};

 private:
  int regionRows_;
};

// The probe alone on a 40 x 37 grid for 8 steps of time.
void RunProbe(RowProbe& probe, int threads, int depth, int chunkRows) {
  TestGrid<XModeTraits> grid(40, 37);
  ASSERT_TRUE(grid.Convert());
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetHooks({&probe});
  loop.SetThreadCount(threads);
  loop.SetBlockDepth(depth);
  if (chunkRows < 0)
    loop.SetWholeHooksReference(true);
  else
    loop.SetHookChunkRows(chunkRows);
  grid.params.nTmax = 8;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
}

// Each of the 37 rows, edge rows too, once in each stage of each of the 8
// steps, on some band.
void ExpectEveryRowOnceAStep(const RowProbe& probe) {
  for (int r = 0; r < 37; ++r) {
    EXPECT_EQ(probe.stage0[r].load(), 8) << r;
    EXPECT_EQ(probe.stage1[r].load(), 8) << r;
    EXPECT_EQ(probe.boundaryRows[r].load(), 8) << r;
  }
}

TEST(HookRowSplit, EveryRowOnceAStageWithABarrierBetweenStages) {
  for (int depth : {1, 4}) {
    SCOPED_TRACE(depth);
    RowProbe probe(37);
    ASSERT_NO_FATAL_FAILURE(RunProbe(probe, 4, depth, 0));
    EXPECT_EQ(probe.prepared, 1);
    EXPECT_EQ(probe.whole, 0);
    EXPECT_EQ(probe.steps, 8);
    EXPECT_EQ(probe.begun, 16);
    ExpectEveryRowOnceAStep(probe);
    EXPECT_FALSE(probe.barrierMissed.load());
    EXPECT_TRUE(probe.onCaller);
    EXPECT_EQ(probe.threads.size(), 4u);
  }
}

// A grid big enough for the automatic phase blocks, the hooks on one row:
// the zones' pass is small, so the run times the hooks whole on the
// calling thread (the first turns) and with the zones on the pool (the
// next ones), then keeps the faster; every step runs each method once,
// either way, and a split step every row.
TEST(HookRowSplit, AutomaticBlocksWithSmallZonesPlaceTheHooksByTrial) {
  const int side = 840;  // 48 bytes a node: past the state size for blocks
  TestGrid<XModeTraits> grid(side, side);
  ASSERT_TRUE(grid.Convert());
  RowProbe probe(side);
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetHooks({&probe});
  loop.SetThreadCount(4);
  const int steps = 4 * XModeTraits::kPhasesPerTurn * FasterWayTrial::kTrialTurns;
  grid.params.nTmax = steps;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  EXPECT_GT(loop.BlockDepth(), 1);
  const int trialSteps = XModeTraits::kPhasesPerTurn * FasterWayTrial::kTrialTurns;
  EXPECT_GE(probe.whole, 2 * trialSteps);
  EXPECT_GE(probe.begun, 2 * trialSteps);
  EXPECT_EQ(probe.whole + probe.begun, 2 * steps);
  for (int r = 0; r < side; ++r) {
    ASSERT_EQ(probe.stage0[r].load(), probe.begun / 2) << r;
    ASSERT_EQ(probe.boundaryRows[r].load(), probe.begun / 2) << r;
  }
  EXPECT_FALSE(probe.barrierMissed.load());
}

// Zones of a band's worth of work (the hooks on 40 rows of a 1100-node
// side, two bands) are placed by trial too: on a loaded machine the pool
// run they take costs more than stepping them on the calling thread.
TEST(HookRowSplit, AutomaticBlocksWithZonesForThePoolPlaceTheHooksByTrial) {
  const int side = 1100, regionRows = 40;
  TestGrid<XModeTraits> grid(side, side);
  ASSERT_TRUE(grid.Convert());
  RowProbe probe(side, regionRows);
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetHooks({&probe});
  loop.SetThreadCount(2);
  const int steps = 4 * XModeTraits::kPhasesPerTurn * FasterWayTrial::kTrialTurns;
  grid.params.nTmax = steps;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  ASSERT_EQ(loop.BlockDepth(), XModeTraits::kPhasesPerTurn);
  // The zones' pass is a band's worth: at least kMinNodesPerBand nodes.
  ASSERT_GE(int64_t{regionRows} * side, kMinNodesPerBand);
  const int trialSteps = XModeTraits::kPhasesPerTurn * FasterWayTrial::kTrialTurns;
  EXPECT_GE(probe.whole, 2 * trialSteps);
  EXPECT_GE(probe.begun, 2 * trialSteps);
  EXPECT_EQ(probe.whole + probe.begun, 2 * steps);
  for (int r = 0; r < side; ++r) ASSERT_EQ(probe.stage0[r].load(), probe.begun / 2) << r;
}

// One band: the hooks' rows go with the pass on the calling thread, chunk
// by chunk; with chunks switched off the whole methods run.
TEST(HookRowSplit, OneBandRunsTheRowsOnTheCallingThreadUnlessSwitchedOff) {
  for (const int chunkRows : {0, 1, 5, -1}) {
    SCOPED_TRACE(chunkRows);
    RowProbe probe(37);
    ASSERT_NO_FATAL_FAILURE(RunProbe(probe, 1, 0, chunkRows));
    if (chunkRows < 0) {
      EXPECT_EQ(probe.whole, 16);
      EXPECT_EQ(probe.begun, 0);
      EXPECT_EQ(probe.prepared, 0);
      continue;
    }
    EXPECT_EQ(probe.whole, 0);
    EXPECT_EQ(probe.begun, 16);
    ExpectEveryRowOnceAStep(probe);
    EXPECT_FALSE(probe.barrierMissed.load());
    EXPECT_EQ(probe.threads, std::set<std::thread::id>{probe.caller});
  }
}

}  // namespace
}  // namespace kor::core
