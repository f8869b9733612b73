// Phase blocks: the rows each part of a block updates, the order they are
// updated in, and whole runs against one pass at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "solver/core/loop/phase_blocks.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

namespace kor::core {
namespace {

using testing::TestGrid;

// Who updates row y at phase j: the trapezoid of a band (stage 0) or the
// seam above a band (stage 1), and when within that part.
struct Owner {
  int stage = -1;
  int part = -1;
  int order = -1;
};

// Simulates a block: every (row, phase) updated exactly once; a read of a
// neighbour's previous phase finds it written before (in the same part,
// or in the trapezoids when a seam reads); the neighbour's next phase,
// which replaces what is read, comes later in the same part, or in a seam
// when a trapezoid reads. Parts of one stage run at once and share nothing.
void ExpectSoundBlock(int nY, int threads, int depth) {
  SCOPED_TRACE(::testing::Message() << "nY " << nY << " bands " << threads << " depth " << depth);
  const std::vector<RowBand> bands = SplitIntoRowBands(nY, threads);
  std::vector<std::vector<Owner>> owner(depth, std::vector<Owner>(nY));
  auto record = [&](int stage, int part, auto rows) {
    int order = 0;
    ForSkewedRows(depth, rows, [&](int y, int j) {
      ASSERT_TRUE(y >= 1 && y < nY - 1) << "row " << y;
      ASSERT_EQ(owner[j][y].stage, -1) << "row " << y << " phase " << j << " twice";
      owner[j][y] = Owner{stage, part, order++};
    });
  };
  for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
    record(0, b, [&](int j) { return TrapezoidRows(bands, b, j); });
    if (b + 1 < static_cast<int>(bands.size()))
      record(1, b, [&](int j) { return SeamRows(bands, b, j); });
  }
  for (int j = 0; j < depth; ++j)
    for (int y = 1; y < nY - 1; ++y) {
      const Owner me = owner[j][y];
      ASSERT_NE(me.stage, -1) << "row " << y << " phase " << j << " never updated";
      for (int n = std::max(y - 1, 1); n <= std::min(y + 1, nY - 2); ++n) {
        auto samePart = [&](const Owner& o) { return o.stage == me.stage && o.part == me.part; };
        if (j > 0) {
          const Owner in = owner[j - 1][n];
          const bool before = samePart(in) ? in.order < me.order : in.stage < me.stage;
          EXPECT_TRUE(before) << "row " << y << " phase " << j << " reads row " << n;
        }
        if (j + 1 < depth) {
          const Owner next = owner[j + 1][n];
          const bool after = samePart(next) ? next.order > me.order : next.stage > me.stage;
          EXPECT_TRUE(after) << "row " << y << " phase " << j << " loses row " << n;
        }
      }
    }
}

TEST(PhaseBlocks, EveryRowOncePerPhaseInAnOrderThatKeepsEachOperand) {
  for (int nY : {3, 4, 9, 29, 64, 101})
    for (int threads = 1; threads <= 8; ++threads)
      for (int wanted = 1; wanted <= 6; ++wanted)
        ExpectSoundBlock(nY, threads, FittingBlockDepth(SplitIntoRowBands(nY, threads), wanted));
}

TEST(PhaseBlocks, DepthLimitedByTheLowestBand) {
  // 27 interior rows: 9 a band take 4 passes, heights 7,7,7,6 take 3, 4 and 3 only 1.
  EXPECT_EQ(FittingBlockDepth(SplitIntoRowBands(29, 3), 6), 4);
  EXPECT_EQ(FittingBlockDepth(SplitIntoRowBands(29, 4), 6), 3);
  EXPECT_EQ(FittingBlockDepth(SplitIntoRowBands(29, 7), 6), 1);
  EXPECT_EQ(FittingBlockDepth(SplitIntoRowBands(29, 1), 4), 4);
  EXPECT_EQ(FittingBlockDepth(SplitIntoRowBands(29, 3), 0), 1);
}

TEST(PhaseBlocks, ByDefaultOnlyForAStateOutgrowingTheCaches) {
  // 48 bytes a node: 32 MiB take 699051 nodes.
  for (const auto& [side, depth] : std::vector<std::pair<int, int>>{{835, 1}, {837, 4}}) {
    TestGrid<XModeTraits> grid(side, side);
    ASSERT_TRUE(grid.ok);
    ASSERT_TRUE(grid.Convert());
    TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                               grid.messages);
    loop.SetThreadCount(2);
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
    EXPECT_EQ(loop.BlockDepth(), depth) << side;
  }
}

std::vector<double> SlotsOf(TestGrid<XModeTraits>& grid) {
  SNodeState st = grid.state.View();
  std::vector<double> all;
  for (int slot = 0; slot < st.SlotCount(); ++slot)
    for (int64_t n = 0; n < st.nodeCount; ++n) all.push_back(st.Slot(slot, n));
  return all;
}

// A dielectric disc in vacuum, a pulse at one node; run to each nTmax in turn.
std::vector<double> RunX(int threads, int depth, const std::vector<int>& stops) {
  TestGrid<XModeTraits> grid(61, 50);
  double* g = grid.medium.SumColumn(0);
  for (int iy = 0; iy < 50; ++iy)
    for (int ix = 0; ix < 61; ++ix)
      if ((ix - 30) * (ix - 30) + (iy - 20) * (iy - 20) < 90) g[grid.Node(ix, iy)] = 4.0;
  EXPECT_TRUE(grid.Convert());
  grid.state.View().level[XModeTraits::NewestLevel(0)][grid.Node(12, 25)] = 1.0;
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetThreadCount(threads);
  loop.SetBlockDepth(depth);
  for (int stop : stops) {
    grid.params.nTmax = stop;
    EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  }
  return SlotsOf(grid);
}

TEST(PhaseBlocks, StopAndResumeAndThreadsGiveTheBitsOfOnePassAtATime) {
  const std::vector<double> plain = RunX(1, 1, {40});
  for (const auto& [threads, depth, stops] : std::vector<std::tuple<int, int, std::vector<int>>>{
           {1, 4, {40}}, {3, 4, {8, 40}}, {6, 3, {12, 28, 40}}, {8, 2, {40}}, {5, 4, {4, 40}}}) {
    SCOPED_TRACE(::testing::Message() << "threads " << threads << " depth " << depth);
    const std::vector<double> got = RunX(threads, depth, stops);
    ASSERT_EQ(got.size(), plain.size());
    EXPECT_EQ(std::memcmp(got.data(), plain.data(), got.size() * sizeof(double)), 0);
  }
}

// With a hook between the passes the blocks give way to one pass at a time.
class ExciteOnce : public TimeStepHook<XModeTraits> {
 public:
  explicit ExciteOnce(int64_t node) : node_(node) {}
  unsigned Methods() const override { return kHookExcite; }
  void Excite(const Context& c) override {
    if (c.nT == 5) c.state->level[XModeTraits::WrittenLevel(c.phase)][node_] = 1.0;
  }

 private:
  int64_t node_;
};

TEST(PhaseBlocks, AHookBetweenThePassesKeepsItsStepOfTime) {
  std::vector<double> results[2];
  for (int depth : {1, 4}) {
    TestGrid<XModeTraits> grid(40, 40);
    ASSERT_TRUE(grid.Convert());
    ExciteOnce hook(grid.Node(20, 20));
    TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                               grid.messages);
    loop.SetHooks({&hook});
    loop.SetThreadCount(3);
    loop.SetBlockDepth(depth);
    grid.params.nTmax = 16;
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
    results[depth == 4] = SlotsOf(grid);
    // The pulse starts in step 6 and spreads one node a step: 10 nodes by step 16.
    EXPECT_EQ(grid.state.View().level[XModeTraits::NewestLevel(0)][grid.Node(10, 20)] != 0.0, true);
    EXPECT_EQ(grid.state.View().level[XModeTraits::NewestLevel(0)][grid.Node(9, 20)], 0.0);
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST(PhaseBlocks, NonFiniteFieldReportedAtItsStepOfTime) {
  TestGrid<XModeTraits> grid(30, 30);
  ASSERT_TRUE(grid.Convert());
  grid.state.View().level[XModeTraits::NewestLevel(0)][grid.Node(5, 9)] =
      std::numeric_limits<double>::infinity();
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetThreadCount(2);
  loop.SetBlockDepth(4);
  grid.params.nTmax = 400;
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kFailed);
  EXPECT_EQ(loop.BlockDepth(), 4);
  EXPECT_EQ(grid.error.GetText().rfind("Error : the field is not finite at time step 1 ", 0), 0u)
      << grid.error.GetText();
  EXPECT_EQ(loop.NT(), 4);
}

}  // namespace
}  // namespace kor::core
