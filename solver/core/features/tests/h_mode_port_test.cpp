// The H-mode port update on a few nodes, against its formulas written out
// by hand in the grouping of the update (so to the bit): restore, drive,
// save, measure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/sections/block_type_code.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/features/input_port_hook.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

using H = HModeTraits;

// A 6 x 7 grid (nX 6) with a left port on column 2, rows 2 .. 4, and its
// behind nodes in column 1; slot k of node n starts at 0.1 (n mod 11) + k.
struct PortFixture {
  explicit PortFixture(bool magnetic, bool onEdge = false) : grid(6, 7) {
    ok = grid.Convert();
    st = grid.state.View();
    port.blockNumber = 9;
    port.typeCode = kBlockInputLeft;
    port.magnetic = magnetic;
    port.nodes = {grid.Node(2, 2), grid.Node(2, 3), grid.Node(2, 4)};
    port.weights = {0.5, 1.0, 0.25};
    port.weightSquareSum = (0.25 + 1) + 0.0625;
    port.admittance = 1.2;
    port.wValue = 0.8;
    port.frontOffset = 1;
    port.alongOffset = 6;
    if (!onEdge) port.behindNodes = {grid.Node(1, 2), grid.Node(1, 3), grid.Node(1, 4)};
    for (int s = 0; s < 2; ++s)
      for (int64_t n = 0; n < grid.medium.NodeCount(); ++n)
        st.level[s][n] = 0.1 * static_cast<double>(n % 11) + s;
  }
  TimePhaseContext<H> Context(int k, double t, double omegaT) {
    TimePhaseContext<H> ctx;
    ctx.phase = k;
    ctx.t = t;
    ctx.omegaT = omegaT;
    ctx.state = &st;
    ctx.error = &grid.error;
    return ctx;
  }
  void Excite(HModeInputPortHook& hook, int k, double t, double omegaT) {
    hook.Excite(Context(k, t, omegaT));
  }
  double& At(int slot, int c, int r) { return st.level[slot][grid.Node(c, r)]; }

  testing::TestGrid<H> grid;
  SNodeState st;
  InputPort port;
  bool ok = false;
};

// Inner node: 2/(|W|*0.5 + (Y + 2)) * (Y*((d + h*w) - e) + (W*o*0.5
// + ((o[a]*0.5 + o[f]) + o[b]*0.5))) - d.
double Inner(double d, double o, double oa, double of, double ob, double h, double w, double e) {
  const double Y = 1.2, W = 0.8;
  return (2 / (std::fabs(W) * 0.5 + (Y + 2))) *
             (Y * ((d + h * w) - e) + (W * o * 0.5 + ((oa * 0.5 + of) + ob * 0.5))) -
         d;
}

// MAGNETIC end: 2/(|W|*0.25 + (Y*0.5 + 1)) * ((Y*0.5)*((d + h*w) - e)
// + (W*o*0.25 + ((o[f]*0.5 + o[a]*0.5) + o[b]*0.5))) - d.
double End(double d, double o, double oa, double of, double ob, double h, double w, double e) {
  const double Y = 1.2, W = 0.8;
  return (2 / (std::fabs(W) * 0.25 + (Y * 0.5 + 1))) *
             ((Y * 0.5) * ((d + h * w) - e) + (W * o * 0.25 + ((of * 0.5 + oa * 0.5) + ob * 0.5))) -
         d;
}

// Phase 0 restores the port nodes to 0 (nothing saved yet), drives the
// middle node (conducting ends) or all three (MAGNETIC), clears the nodes
// behind the driven ones and measures over all three weights; phase 0 of
// the next turn uses the incident values it stored.
TEST(HModePort, ThreeNodePortsDriveTheirMiddleOrAllNodes) {
  for (bool magnetic : {false, true}) {
    PortFixture f(magnetic);
    ASSERT_TRUE(f.ok);
    HModeInputPortHook hook(f.port, PortSignalSink{});
    const double h = std::sin(0.7);
    auto o = [&](int c, int r) { return f.At(1, c, r); };
    // Both slots of the port nodes are 0 after the first restore; only the
    // nodes in front keep their values.
    const double mid = Inner(0.0, 0.0, 0.0, o(3, 3), 0.0, h, 1.0, 0.0);
    const double low = End(0.0, 0.0, 0.0, o(3, 2), 0.0, h, 0.5, 0.0);
    const double high = End(0.0, 0.0, 0.0, o(3, 4), 0.0, h, 0.25, 0.0);
    f.Excite(hook, 0, 0.0, 0.7);
    ASSERT_FALSE(f.grid.error.IsError()) << f.grid.error.GetText();
    EXPECT_EQ(f.At(0, 2, 3), mid);
    EXPECT_EQ(f.At(0, 2, 2), magnetic ? low : 0.0);
    EXPECT_EQ(f.At(0, 2, 4), magnetic ? high : 0.0);
    EXPECT_EQ(f.At(1, 2, 3), 0.0);  // slot 1 restored too
    for (int r = 2; r <= 4; ++r)
      for (int s = 0; s < 2; ++s)
        EXPECT_EQ(f.At(s, 1, r) == 0.0, r == 3 || magnetic) << r << " " << s;
    const double e0 = magnetic ? h * 0.5 : 0.0, e2 = magnetic ? h * 0.25 : 0.0;
    const double g =
        ((((f.At(0, 2, 2) - e0) * 0.5 + (mid - h * 1.0) * 1.0) + (f.At(0, 2, 4) - e2) * 0.25)) /
        1.3125;
    EXPECT_EQ(hook.LastOutgoing(), g);
    EXPECT_EQ(hook.LastIncident(), h);

    // Phase 1 writes slot 1 from slot 0; then phase 0 again starts from the
    // values saved after it and subtracts the incident value of phase 0.
    f.Excite(hook, 1, 1e-12, 1.1);
    const double saved0 = f.At(0, 2, 3), saved1 = f.At(1, 2, 3);
    f.At(1, 3, 3) = 0.375;  // the node in front, in the slot phase 0 reads
    const double h2 = std::sin(1.5);
    const double next =
        Inner(saved0, saved1, f.At(1, 2, 2), f.At(1, 3, 3), f.At(1, 2, 4), h2, 1.0, h * 1.0);
    f.Excite(hook, 0, 2e-12, 1.5);
    EXPECT_EQ(f.At(0, 2, 3), next) << magnetic;
  }
}

// Values written into the port nodes between two updates (the node pass,
// a wall) are undone by the next update before it drives.
TEST(HModePort, ValuesWrittenBetweenPhasesAreUndone) {
  PortFixture a(false), b(false);
  HModeInputPortHook hookA(a.port, PortSignalSink{}), hookB(b.port, PortSignalSink{});
  a.Excite(hookA, 0, 0.0, 0.7);
  b.Excite(hookB, 0, 0.0, 0.7);
  for (int s = 0; s < 2; ++s)
    for (int r = 2; r <= 4; ++r) b.At(s, 2, r) = 100.0 + r + s;
  a.Excite(hookA, 1, 1e-12, 1.1);
  b.Excite(hookB, 1, 1e-12, 1.1);
  for (int s = 0; s < 2; ++s)
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(a.At(s, 2, r), b.At(s, 2, r)) << s << r;
  EXPECT_EQ(hookA.LastOutgoing(), hookB.LastOutgoing());
}

// The first stage of rows puts back only the slot the node pass and the
// walls wrote since the last update; the second puts back the other one,
// also at the conducting ends it does not drive.
TEST(HModePort, TheFirstStageRestoresOnlyTheSlotWrittenSinceTheLastUpdate) {
  for (const bool magnetic : {false, true}) {
    SCOPED_TRACE(magnetic);
    PortFixture f(magnetic);
    HModeInputPortHook hook(f.port, PortSignalSink{});
    f.Excite(hook, 0, 0.0, 0.7);
    double left[2][3];
    for (int s = 0; s < 2; ++s)
      for (int r = 2; r <= 4; ++r) {
        left[s][r - 2] = f.At(s, 2, r);
        f.At(s, 2, r) = 100.0 + r + 10 * s;
      }
    // Phase 1 writes slot 1 and reads slot 0.
    const TimePhaseContext<H> ctx = f.Context(1, 1e-12, 1.1);
    ASSERT_TRUE(hook.BeginRows(kHookExcite, ctx));
    hook.Rows(kHookExcite, 0, ctx, kEveryRow);
    for (int r = 2; r <= 4; ++r) {
      EXPECT_EQ(f.At(0, 2, r), left[0][r - 2]) << r;
      EXPECT_EQ(f.At(1, 2, r), 110.0 + r) << r;
    }
    hook.Rows(kHookExcite, 1, ctx, kEveryRow);
    hook.EndRows(kHookExcite, ctx);
    ASSERT_FALSE(f.grid.error.IsError()) << f.grid.error.GetText();
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(f.At(0, 2, r), left[0][r - 2]) << r;
    const double middle = Inner(left[1][1], left[0][1], left[0][0], f.At(0, 3, 3), left[0][2],
                                std::sin(1.1), 1.0, 0.0);
    EXPECT_EQ(f.At(1, 2, 3), middle);
    if (!magnetic) {
      EXPECT_EQ(f.At(1, 2, 2), left[1][0]);
      EXPECT_EQ(f.At(1, 2, 4), left[1][2]);
    }
  }
}

// On its grid edge the port clears nothing behind it; outside its signal
// window h is 0 but the port still absorbs and measures.
TEST(HModePort, EdgePortClearsNothingAndAWindowOnlySilencesTheSource) {
  PortFixture f(true, /*onEdge=*/true);
  f.port.excitation.tMinS = 1.0;  // the window opens after the run
  HModeInputPortHook hook(f.port, PortSignalSink{});
  const double before = f.At(0, 1, 3);
  f.Excite(hook, 0, 0.0, 0.7);
  EXPECT_EQ(f.At(0, 1, 3), before);
  EXPECT_EQ(hook.LastIncident(), 0.0);
  auto o = [&](int c, int r) { return f.At(1, c, r); };
  EXPECT_EQ(f.At(0, 2, 3), Inner(0.0, 0.0, 0.0, o(3, 3), 0.0, 0.0, 1.0, 0.0));
  EXPECT_NE(hook.LastOutgoing(), 0.0);
}

// The update is two stages of rows (the restore of the slot the pass
// wrote, then the drive); the last may go with the node pass, each band
// before its own rows, unless the nodes it clears lie inside the grid,
// where other bands' rows read them.
TEST(HModePort, TwoStagesOfRowsTheLastGoingWithThePassUnlessItClearsInsideTheGrid) {
  for (const bool onEdge : {false, true}) {
    SCOPED_TRACE(onEdge);
    PortFixture f(true, onEdge);
    ASSERT_TRUE(f.ok);
    HModeInputPortHook hook(f.port, PortSignalSink{});
    const RowSplit split = hook.PrepareRowSplit(f.st);
    EXPECT_EQ(split.methods, unsigned{kHookExcite});
    EXPECT_EQ(split.beforePass, onEdge);
    EXPECT_EQ(hook.RowStages(kHookExcite), 2);
  }
}

// Zero in, zero out: with no field and a silent source every port value
// and the measured wave stay 0, turn after turn.
TEST(HModePort, ZeroInZeroOut) {
  PortFixture f(true);
  for (int s = 0; s < 2; ++s)
    for (int64_t n = 0; n < f.grid.medium.NodeCount(); ++n) f.st.level[s][n] = 0.0;
  f.port.excitation.signalText = "0";
  HModeInputPortHook hook(f.port, PortSignalSink{});
  for (int step = 0; step < 6; ++step) {
    f.Excite(hook, step % 2, step * 1e-12, 0.3 * step);
    ASSERT_FALSE(f.grid.error.IsError()) << f.grid.error.GetText();
    EXPECT_EQ(hook.LastOutgoing(), 0.0);
    for (int64_t n = 0; n < f.grid.medium.NodeCount(); ++n) {
      ASSERT_EQ(f.st.level[0][n], 0.0);
      ASSERT_EQ(f.st.level[1][n], 0.0);
    }
  }
}

TEST(HModePort, TwoNodePortEndsTheStep) {
  PortFixture f(false);
  f.port.nodes.pop_back();
  HModeInputPortHook hook(f.port, PortSignalSink{});
  f.Excite(hook, 0, 0.0, 0.0);
  EXPECT_EQ(f.grid.error.GetText(), "Port block 9 has 2 nodes, need at least 3");
}

// A whole H-mode loop with a driven MAGNETIC port, an absorber face and a
// dielectric patch: any number of threads gives the bits of one.
std::vector<double> RunPortAndAbsorber(int threads) {
  testing::TestGrid<H> grid(40, 30);
  double* g = grid.medium.SumColumn(0);
  for (int iy = 10; iy < 20; ++iy)
    for (int ix = 15; ix < 25; ++ix) g[grid.Node(ix, iy)] = 2.5;
  EXPECT_TRUE(grid.Convert());
  InputPort port;
  port.blockNumber = 1;
  port.typeCode = kBlockInputLeft;
  port.magnetic = true;
  for (int r = 5; r <= 24; ++r) {
    port.nodes.push_back(grid.Node(2, r));
    port.behindNodes.push_back(grid.Node(1, r));
  }
  port.frontOffset = 1;
  port.alongOffset = 40;
  port.admittance = GetWaveAdmittance(0.0, grid.params.freqHz, grid.params.dDelta);
  SetPortWeights(port, grid.params.dDelta);
  std::vector<BoundaryNode> wall;
  const double load = VacuumLoad(grid.params.freqHz, grid.params.dDelta);
  for (int r = 1; r <= 28; ++r) {
    wall.push_back({grid.Node(35, r), 14, load});
    wall.push_back({grid.Node(36, r), 16, load});
  }
  HModeInputPortHook portHook(port, PortSignalSink{});
  HModeBoundaryWallHook wallHook(wall, grid.medium);
  TimeLoop<H> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&portHook, &wallHook});
  loop.SetThreadCount(threads);
  grid.params.nTmax = 400;
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  EXPECT_FALSE(grid.error.IsError()) << grid.error.GetText();
  SNodeState st = grid.state.View();
  std::vector<double> out(st.level[0], st.level[0] + st.nodeCount);
  out.insert(out.end(), st.level[1], st.level[1] + st.nodeCount);
  out.push_back(portHook.LastOutgoing());
  return out;
}

TEST(HModePort, PortsAndWallsInTheLoopGiveOneThreadsBits) {
  const std::vector<double> one = RunPortAndAbsorber(1);
  double energy = 0;
  for (double v : one) energy += v * v;
  EXPECT_GT(energy, 1.0);  // the port has filled the grid
  for (int threads : {2, 5, 13}) {
    const std::vector<double> many = RunPortAndAbsorber(threads);
    ASSERT_EQ(many.size(), one.size());
    EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(double)), 0) << threads;
  }
}

}  // namespace
}  // namespace kor::core
