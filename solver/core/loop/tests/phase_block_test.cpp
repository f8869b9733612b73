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

// Who updates row y at phase j: a band's tiles (stage 0), the seams a band
// finishes (stage 1) or the calling thread's zones (stage 2), and when
// within that part.
struct Owner {
  int stage = -1;
  int part = -1;
  int order = -1;
};

constexpr NodeRegion kEverywhere{kAllIndices, kAllIndices};
NodeRegion Rows(int begin, int end) {
  return {{begin, end}, kAllIndices};
}
NodeRegion Box(int rowBegin, int rowEnd, int colBegin, int colEnd) {
  return {{rowBegin, rowEnd}, {colBegin, colEnd}};
}

// Simulates a block node by node: every (node, phase) updated exactly
// once; a read of a neighbour's previous phase finds it written before (in
// the same part, or in an earlier stage); the neighbour's next phase, which
// replaces what is read, comes later in the same part or stage. Parts of
// one stage run at once and share nothing. Nodes the hooks work on, and
// the nodes beside them, are updated by the zones only.
void CheckPlan(const BlockPlan& plan, int nX, int nY, const std::vector<NodeRegion>& hooks);

// Returns the plan (checked only when it blocks).
BlockPlan ExpectSoundPlan(int nX, int nY, int threads, int wanted,
                          const std::vector<NodeRegion>& hooks) {
  SCOPED_TRACE(::testing::Message() << "nX " << nX << " nY " << nY << " bands " << threads
                                    << " wanted " << wanted << " regions " << hooks.size());
  const BlockPlan plan = MakeBlockPlan(nX, nY, threads, wanted, hooks, false);
  EXPECT_LE(plan.depth, std::max(wanted, 1));
  if (plan.depth < 2) return plan;
  CheckPlan(plan, nX, nY, hooks);
  return plan;
}

void CheckPlan(const BlockPlan& plan, int nX, int nY, const std::vector<NodeRegion>& hooks) {
  const int depth = plan.depth;
  std::vector<std::vector<Owner>> owner(depth, std::vector<Owner>(size_t(nX) * nY));
  auto at = [&](int j, int x, int y) -> Owner& { return owner[j][size_t(y) * nX + x]; };
  auto record = [&](int stage, int part, int& order, int y, ColumnRange cols, int j) {
    ASSERT_TRUE(y >= 1 && y < nY - 1) << "row " << y;
    for (int x = std::max(cols.begin, 1); x < std::min(cols.end, nX - 1); ++x) {
      ASSERT_EQ(at(j, x, y).stage, -1) << "node " << x << "," << y << " phase " << j << " twice";
      at(j, x, y) = Owner{stage, part, order++};
    }
  };
  for (int b = 0; b < static_cast<int>(plan.tiles.size()); ++b) {
    int order = 0;
    for (const BlockTile& tile : plan.tiles[b])
      ForSkewedRows(
          depth, [&](int j) { return tile.RowsAt(j); },
          [&](int y, int j) { record(0, b, order, y, plan.columns.At(j), j); });
    order = 0;
    for (int seam : plan.seams[b])
      ForSkewedRows(
          depth, [&](int j) { return SeamRowsAt(seam, j); },
          [&](int y, int j) { record(1, b, order, y, plan.columns.At(j), j); });
  }
  int zoneOrder = 0;
  for (int j = 0; j < depth; ++j)
    for (int y = 1; y < nY - 1; ++y) {
      bool inZone = false;
      for (const BlockZone& z : plan.zones)
        inZone = inZone || (y >= z.RowsAt(j).begin && y < z.RowsAt(j).end);
      if (inZone) {
        record(2, 0, zoneOrder, y, {1, nX - 1}, j);
      } else {
        record(2, 0, zoneOrder, y, plan.columns.LeftStripAt(j), j);
        record(2, 0, zoneOrder, y, plan.columns.RightStripAt(j), j);
      }
    }
  const int dx[] = {-1, 1, 0, 0, 0}, dy[] = {0, 0, -1, 1, 0};
  for (int j = 0; j < depth; ++j)
    for (int y = 1; y < nY - 1; ++y)
      for (int x = 1; x < nX - 1; ++x) {
        const Owner me = at(j, x, y);
        ASSERT_NE(me.stage, -1) << "node " << x << "," << y << " phase " << j << " never updated";
        for (int d = 0; d < 5; ++d) {
          const int nx = x + dx[d], ny = y + dy[d];
          if (nx < 1 || nx >= nX - 1 || ny < 1 || ny >= nY - 1) continue;
          auto samePart = [&](const Owner& o) { return o.stage == me.stage && o.part == me.part; };
          if (j > 0) {
            const Owner in = at(j - 1, nx, ny);
            ASSERT_TRUE(samePart(in) ? in.order < me.order : in.stage < me.stage)
                << "node " << x << "," << y << " phase " << j << " reads " << nx << "," << ny;
          }
          if (j + 1 < depth) {
            const Owner next = at(j + 1, nx, ny);
            ASSERT_TRUE(samePart(next) ? next.order > me.order : next.stage > me.stage)
                << "node " << x << "," << y << " phase " << j << " loses " << nx << "," << ny;
          }
        }
      }
  for (const NodeRegion& r : hooks)
    for (int y = std::max(r.rows.begin - 1, 1); y < std::min(r.rows.end + 1, nY - 1); ++y)
      for (int x = std::max(r.columns.begin - 1, 1); x < std::min(r.columns.end + 1, nX - 1); ++x)
        for (int j = 0; j < depth; ++j)
          ASSERT_EQ(at(j, x, y).stage, 2) << "hook node " << x << "," << y << " phase " << j;
}

TEST(PhaseBlocks, EveryNodeOncePerPhaseInAnOrderThatKeepsEachOperand) {
  int blocked = 0, withStrips = 0, withZones = 0;
  for (int nY : {3, 4, 9, 29, 64})
    for (int nX : {3, 12, 33})
      for (int threads : {1, 2, 3, 5, 8})
        for (int wanted = 1; wanted <= 4; ++wanted) {
          const int mid = nY / 2;
          for (const std::vector<NodeRegion>& hooks : std::vector<std::vector<NodeRegion>>{
                   {},
                   {Rows(-1, 2)},
                   {Rows(nY - 3, nY + 1)},
                   {Rows(mid - 1, mid + 2)},
                   {Rows(-1, 2), Rows(mid, mid + 1), Rows(mid + 4, mid + 9)},
                   {Rows(nY - 1, nY)},
                   {Box(-1, nY + 1, -1, 2)},
                   {Box(-1, nY + 1, -1, 2), Box(0, nY, nX - 3, nX), Rows(mid, mid + 2)},
                   {Box(mid, mid + 2, nX - 2, nX)},
                   {Box(mid, mid + 1, nX / 2, nX / 2 + 1)},
                   {kEverywhere}}) {
            const BlockPlan plan = ExpectSoundPlan(nX, nY, threads, wanted, hooks);
            if (plan.depth < 2) continue;
            ++blocked;
            withStrips += plan.columns.stripLeft || plan.columns.stripRight;
            withZones += !plan.zones.empty();
          }
        }
  EXPECT_GT(blocked, 500);
  EXPECT_GT(withStrips, 100);
  EXPECT_GT(withZones, 100);
}

TEST(PhaseBlocks, DepthLimitedByTheLowestBand) {
  // 27 interior rows: 9 a band take 4 passes, heights 7,7,7,6 take 3; 4 rows
  // between two seams take 2 (the first and last band shrink on one side).
  auto depth = [](int bands, int wanted) {
    return MakeBlockPlan(40, 29, bands, wanted, {}, true).depth;
  };
  EXPECT_EQ(depth(3, 6), 4);
  EXPECT_EQ(depth(4, 6), 3);
  EXPECT_EQ(depth(7, 6), 2);
  EXPECT_EQ(depth(14, 6), 1);
  EXPECT_EQ(depth(1, 4), 4);
  EXPECT_EQ(depth(3, 0), 1);
}

TEST(PhaseBlocks, ZonesAroundTheHooksNodes) {
  // A port along the bottom border row: its rows and the ones beside them.
  BlockPlan plan = MakeBlockPlan(2050, 2050, 8, 4, {Rows(-1, 2)}, true);
  EXPECT_EQ(plan.depth, 4);
  ASSERT_EQ(plan.zones.size(), 1u);
  EXPECT_EQ(plan.zones[0].begin, 1);
  EXPECT_EQ(plan.zones[0].end, 3);
  EXPECT_FALSE(plan.zones[0].growBelow);
  EXPECT_TRUE(plan.zones[0].growAbove);
  ASSERT_EQ(plan.tiles[0].size(), 1u);
  EXPECT_EQ(plan.tiles[0][0].begin, 3);
  EXPECT_EQ(plan.tiles[7][0].end, 2049);
  EXPECT_FALSE(plan.columns.stripLeft || plan.columns.stripRight);
  // Ports along the left and right border columns: strips, no row zone.
  plan = MakeBlockPlan(2050, 2050, 8, 4, {Box(-1, 2050, -1, 2), Box(-1, 2050, 2048, 2051)}, true);
  EXPECT_EQ(plan.depth, 4);
  EXPECT_TRUE(plan.zones.empty());
  EXPECT_EQ(plan.columns.begin, 3);
  EXPECT_EQ(plan.columns.end, 2047);
  EXPECT_TRUE(plan.columns.stripLeft && plan.columns.stripRight);
  // Rows too few between two zones for tiles join them.
  plan = MakeBlockPlan(2050, 2050, 8, 4, {Rows(100, 101), Rows(106, 107)}, true);
  ASSERT_EQ(plan.zones.size(), 1u);
  EXPECT_EQ(plan.zones[0].begin, 99);
  EXPECT_EQ(plan.zones[0].end, 108);
  // A hook everywhere, or zones too wide for one thread: one pass at a time.
  EXPECT_EQ(MakeBlockPlan(2050, 2050, 8, 4, {kEverywhere}, true).depth, 1);
  EXPECT_EQ(MakeBlockPlan(200, 200, 8, 4, {Rows(100, 103)}, true).depth, 1);
  EXPECT_EQ(MakeBlockPlan(200, 200, 8, 4, {Rows(100, 103)}, false).depth, 4);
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

// A hook that drives one node at one step of time and says where it works.
class ExciteAt : public TimeStepHook<XModeTraits> {
 public:
  ExciteAt(int64_t node, int nT, NodeRegion region) : node_(node), nT_(nT), region_(region) {}
  unsigned Methods() const override { return kHookExcite | kHookUpdateBoundaries; }
  void AddStateRegions(const SNodeState&, std::vector<NodeRegion>& r) const override {
    r.push_back(region_);
  }
  void Excite(const Context& c) override {
    if (c.nT == nT_) c.state->level[XModeTraits::WrittenLevel(c.phase)][node_] = 1.0;
  }
  // Reads its neighbours' new level, as walls do.
  void UpdateBoundaries(const Context& c) override {
    double* w = c.state->level[XModeTraits::WrittenLevel(c.phase)];
    const int64_t nX = c.state->nX;
    w[node_] = 0.25 * (w[node_ - 1] + w[node_ + 1] + w[node_ - nX] + w[node_ + nX]);
  }

 private:
  int64_t node_;
  int nT_;
  NodeRegion region_;
};

// Forty steps of time with the hooks; every slot afterwards and the passes
// per block in passes.
std::vector<double> RunFortySteps(TestGrid<XModeTraits>& grid,
                                  const std::vector<TimeStepHook<XModeTraits>*>& hooks, int threads,
                                  int depth, int& passes) {
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetHooks(hooks);
  loop.SetThreadCount(threads);
  loop.SetBlockDepth(depth);
  grid.params.nTmax = 40;
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  passes = loop.BlockDepth();
  return SlotsOf(grid);
}

std::vector<double> RunWithHooks(int threads, int depth, int& passes) {
  TestGrid<XModeTraits> grid(61, 50);
  double* g = grid.medium.SumColumn(0);
  for (int iy = 0; iy < 50; ++iy)
    for (int ix = 0; ix < 61; ++ix)
      if (ix >= 20 && ix < 40) g[grid.Node(ix, iy)] = 2.0;
  EXPECT_TRUE(grid.Convert());
  ExciteAt left(grid.Node(1, 20), 3, {{19, 22}, {0, 3}});
  ExciteAt right(grid.Node(58, 30), 6, {{29, 32}, {57, 60}});
  ExciteAt middle(grid.Node(30, 25), 9, {{24, 27}, {29, 32}});
  return RunFortySteps(grid, {&left, &right, &middle}, threads, depth, passes);
}

TEST(PhaseBlocks, HooksStepTheirZonesWithThePasses) {
  int passes = 0;
  const std::vector<double> plain = RunWithHooks(1, 1, passes);
  for (const auto& [threads, depth] : std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {3, 4}}) {
    SCOPED_TRACE(::testing::Message() << "threads " << threads << " depth " << depth);
    const std::vector<double> got = RunWithHooks(threads, depth, passes);
    EXPECT_EQ(passes, depth);
    ASSERT_EQ(got.size(), plain.size());
    size_t first = 0;
    while (first < got.size() && std::memcmp(&got[first], &plain[first], sizeof(double)) == 0)
      ++first;
    EXPECT_EQ(first, got.size()) << "first difference at slot value " << first << " node "
                                 << first % (61 * 50) << " slot " << first / (61 * 50);
  }
}

// A port-like column: driven nodes that read their neighbours, kept from
// the node pass, with the nodes behind cleared.
class ColumnPort : public TimeStepHook<XModeTraits> {
 public:
  ColumnPort(int nX, int nY, int column, int front, int behind) : front_(front) {
    for (int r = 2; r < nY - 2; ++r) {
      nodes_.push_back(column + int64_t{nX} * r);
      if (behind >= 0) behind_.push_back(behind + int64_t{nX} * r);
    }
  }
  unsigned Methods() const override {
    return kHookExcite | kHookSaveBeforeNodePass | kHookRestoreAfterNodePass;
  }
  void AddStateRegions(const SNodeState& st, std::vector<NodeRegion>& r) const override {
    for (const auto* list : {&nodes_, &behind_})
      for (const NodeRegion& g :
           RegionsAroundNodes(list->data(), static_cast<int64_t>(list->size()), st.nX, st.nY))
        r.push_back(g);
  }
  void Excite(const Context& c) override {
    const SNodeState& st = *c.state;
    const double* u = st.level[XModeTraits::NewestLevel(c.phase)];
    const double* v = st.level[XModeTraits::PreviousLevel(c.phase)];
    double* w = st.level[c.phase];
    const int64_t nX = st.nX;
    for (size_t i = 0; i < nodes_.size(); ++i) {
      if (!behind_.empty())
        for (int l = 0; l < 4; ++l) st.level[l][behind_[i]] = 0.0;
      const int64_t p = nodes_[i];
      w[p] = 0.3 * (u[p + front_] + 0.5 * u[p - nX] + 0.5 * u[p + nX]) - 0.2 * v[p] +
             (c.nT < 6 ? 1.0 : 0.0);
    }
  }
  void SaveBeforeNodePass(const Context& c) override {
    saved_.clear();
    for (int64_t p : nodes_)
      for (int s = 0; s < c.state->SlotCount(); ++s) saved_.push_back(c.state->Slot(s, p));
  }
  void RestoreAfterNodePass(const Context& c) override {
    size_t i = 0;
    for (int64_t p : nodes_)
      for (int s = 0; s < c.state->SlotCount(); ++s) c.state->Slot(s, p) = saved_[i++];
  }

 private:
  int front_;
  std::vector<int64_t> nodes_, behind_;
  std::vector<double> saved_;
};

std::vector<double> RunColumnPorts(int nX, int nY, int threads, int depth, int& passes) {
  TestGrid<XModeTraits> grid(nX, nY);
  EXPECT_TRUE(grid.Convert());
  ColumnPort left(nX, nY, 0, 1, -1), right(nX, nY, nX - 2, -1, nX - 1);
  return RunFortySteps(grid, {&left, &right}, threads, depth, passes);
}

// Strips along both sides; on the tall grid their passes are a band's
// worth of work and go to the pool.
TEST(PhaseBlocks, PortColumnsAlongTheSides) {
  for (const auto& [nX, nY] : std::vector<std::pair<int, int>>{{82, 42}, {64, 3200}}) {
    int passes = 0;
    const std::vector<double> plain = RunColumnPorts(nX, nY, 1, 1, passes);
    for (const auto& [threads, depth] :
         std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {3, 4}, {8, 3}}) {
      SCOPED_TRACE(::testing::Message()
                   << nX << " x " << nY << " threads " << threads << " depth " << depth);
      const std::vector<double> got = RunColumnPorts(nX, nY, threads, depth, passes);
      EXPECT_GE(passes, 2);  // lower bands fit fewer passes
      ASSERT_EQ(got.size(), plain.size());
      EXPECT_EQ(std::memcmp(got.data(), plain.data(), got.size() * sizeof(double)), 0);
    }
  }
}

}  // namespace
}  // namespace kor::core
