// The loop's control: hook order, whole turns, borders, threads, stop and
// resume, the health check and the progress texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "solver/core/grid/row_bands.h"
#include "solver/core/loop/loop_progress_text.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

using testing::TestGrid;
using X = XModeTraits;

// A point source: adds a time signal to the new level of one node before
// the node pass, keeping that node out of the pass like a port does.
class PointSourceHook : public TimeStepHook<X> {
 public:
  // The hook acts on a single node, given as a flat index from TestGrid::Node.
  explicit PointSourceHook(int64_t node) : node_(node) {}
  // The mask names the three overrides this hook provides.
  unsigned Methods() const override {
    return kHookExcite | kHookSaveBeforeNodePass | kHookRestoreAfterNodePass;
  }
  // Writes into the level the current phase writes: a sine decaying with nT, plus half of the
  // newest level at the same node. Save and restore around the node pass keep this value in place
  // of what the pass would compute.
  void Excite(const Context& c) override {
    c.state->level[X::WrittenLevel(c.phase)][node_] =
        std::sin(c.omegaT) * std::exp(-c.nT / 40.0) +
        0.5 * c.state->level[X::NewestLevel(c.phase)][node_];
  }
  // Copies all six slots of the node (levels and accumulators). RestoreAfterNodePass writes them
  // back, undoing anything the pass wrote at this node.
  void SaveBeforeNodePass(const Context& c) override {
    for (int s = 0; s < 6; ++s) saved_[s] = c.state->Slot(s, node_);
  }
  void RestoreAfterNodePass(const Context& c) override {
    for (int s = 0; s < 6; ++s) c.state->Slot(s, node_) = saved_[s];
  }

 private:
  int64_t node_;
  double saved_[6] = {};
};

using StopAtHook = testing::StopAtHook<X>;

// Fills medium sum slot 0 with 3.0 inside a disc of squared radius under 40 around node (20, 14),
// and slot 1 with 1e18 in the corner where ix > 30 and iy < 8, then converts the sums. A failing
// ASSERT_TRUE here returns only from this helper, not from the calling test.
void Prepare(TestGrid<X>& grid) {
  double* g = grid.medium.SumColumn(0);
  double* n = grid.medium.SumColumn(1);
  for (int iy = 0; iy < grid.params.nY; ++iy)
    for (int ix = 0; ix < grid.params.nX; ++ix) {
      if ((ix - 20) * (ix - 20) + (iy - 14) * (iy - 14) < 40) g[grid.Node(ix, iy)] = 3.0;
      if (ix > 30 && iy < 8) n[grid.Node(ix, iy)] = 1e18;
    }
  ASSERT_TRUE(grid.Convert());
}

// Flattens the state slot by slot, so entry s * nodeCount + n holds slot s of node n. The border
// test indexes `before` with this layout.
std::vector<double> AllSlots(TestGrid<X>& grid) {
  std::vector<double> out;
  SNodeState st = grid.state.View();
  for (int s = 0; s < 6; ++s)
    for (int64_t n = 0; n < st.nodeCount; ++n) out.push_back(st.Slot(s, n));
  return out;
}

// The expected band count is capped at 29, which is nY - 2, the interior rows of a 31-row grid.
// nTmax is set after the loop is built, so the run depends on the loop reading params when
// RunTimeLoop is called.
std::vector<double> RunWithSource(int threads, int steps) {
  TestGrid<X> grid(45, 31);
  Prepare(grid);
  PointSourceHook source(grid.Node(9, 12));
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&source});
  loop.SetThreadCount(threads);
  grid.params.nTmax = steps;
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  EXPECT_EQ(loop.BandCount(), std::min(threads, 29));
  return AllSlots(grid);
}

// memcmp demands identical bits, not a tolerance. 40 threads is more than the 29 interior rows,
// which tests the band cap.
TEST(TimeLoopThreads, OneAndSeveralThreadsGiveTheSameBits) {
  const std::vector<double> one = RunWithSource(1, 240);
  for (int threads : {2, 3, 7, 40}) {
    const std::vector<double> many = RunWithSource(threads, 240);
    ASSERT_EQ(one.size(), many.size());
    EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(double)), 0) << threads;
  }
}

// The stop hook clears the flag at nT 41, inside the turn 40..43, so the loop ends at 44. Resuming
// with only the source hook must reach step 240 with the same bits as a two-thread run that was
// never stopped.
TEST(TimeLoopStop, StopAndResumeGiveTheBitsOfAnUninterruptedRun) {
  const std::vector<double> straight = RunWithSource(2, 240);
  TestGrid<X> grid(45, 31);
  Prepare(grid);
  PointSourceHook source(grid.Node(9, 12));
  StopAtHook stop(grid.running, 41);
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&source, &stop});
  loop.SetThreadCount(2);
  grid.params.nTmax = 240;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kStopped);
  EXPECT_EQ(loop.NT(), 44);  // the flag is seen at the next turn boundary
  EXPECT_EQ(grid.messages.pane1.back().rfind("nT:44(", 0), 0u) << grid.messages.pane1.back();
  grid.running = 1;
  loop.SetHooks({&source});
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  EXPECT_EQ(loop.NT(), 240);
  const std::vector<double> resumed = AllSlots(grid);
  EXPECT_EQ(std::memcmp(straight.data(), resumed.data(), straight.size() * sizeof(double)), 0);
}

// nTmax is rounded up to a whole number of four-step turns: 10 -> 12, 12 -> 12, 1 -> 4, 13 -> 16.
// T must equal NT * dT.
TEST(TimeLoopTurns, RunsWholeTurnsOfFour) {
  struct Case {
    int nTmax, expected;
  } cases[] = {{10, 12}, {12, 12}, {1, 4}, {13, 16}};
  for (const Case& c : cases) {
    TestGrid<X> grid(12, 12);
    ASSERT_TRUE(grid.Convert());
    grid.params.nTmax = c.nTmax;
    TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
    EXPECT_EQ(loop.NT(), c.expected);
    EXPECT_DOUBLE_EQ(loop.T(), c.expected * grid.params.dT);
  }
}

// In H mode a turn is two steps, so nTmax 5 ends at 6.
TEST(TimeLoopTurns, HModeRunsWholeTurnsOfTwo) {
  TestGrid<HModeTraits> grid(12, 12);
  ASSERT_TRUE(grid.Convert());
  grid.params.nTmax = 5;
  TimeLoop<HModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  EXPECT_EQ(loop.NT(), 6);
}

// Records the order of hook calls and what the written slot holds.
class RecordingHook : public TimeStepHook<X> {
 public:
  // Each hook logs into a log it shares with the other hook, so the test sees the order between
  // hooks. probe is the node whose written-level value is recorded at each call.
  RecordingHook(std::string name, std::vector<std::string>& log, int64_t probe)
      : name_(std::move(name)), log_(log), probe_(probe) {}
  // 0x7f sets the seven low bits, one for each overridden method.
  unsigned Methods() const override { return 0x7f; }
  void Excite(const Context& c) override { Log("excite", c); }
  void SaveBeforeNodePass(const Context& c) override { Log("save", c); }
  void RestoreAfterNodePass(const Context& c) override { Log("restore", c); }
  void UpdateBoundaries(const Context& c) override { Log("boundaries", c); }
  void RestoreAfterBoundaries(const Context& c) override { Log("restore-boundaries", c); }
  void WriteOutput(const Context& c) override { Log("output", c); }
  bool Accumulate(const Context& c) override {
    Log("accumulate", c);
    return false;
  }
  std::vector<double> written;

 private:
  // Log entries have the form name:stage:phase:nT. `written` gets one value per call, in call
  // order.
  void Log(const char* what, const Context& c) {
    log_.push_back(name_ + ":" + what + ":" + std::to_string(c.phase) + ":" + std::to_string(c.nT));
    written.push_back(c.state->level[X::WrittenLevel(c.phase)][probe_]);
  }
  std::string name_;
  std::vector<std::string>& log_;
  int64_t probe_;
};

// Four steps of seven stages for two hooks give 56 entries. Within each stage, hook a runs before
// b, in SetHooks order. Phase and nT both run 0..3 here, because each turn starts at a multiple of
// four.
TEST(TimeLoopHooks, CalledInTheFixedOrderAroundTheNodePass) {
  TestGrid<X> grid(12, 12);
  ASSERT_TRUE(grid.Convert());
  SNodeState st = grid.state.View();
  const int64_t probe = grid.Node(5, 5);
  st.level[3][probe + 1] = 1.0;  // a neighbour value so the pass changes the probe
  std::vector<std::string> log;
  RecordingHook a("a", log, probe), b("b", log, probe);
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&a, &b});
  grid.params.nTmax = 4;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  ASSERT_EQ(log.size(), 4u * 14);
  const std::vector<std::string> firstStep = {"a:excite:0:0",
                                              "b:excite:0:0",
                                              "a:save:0:0",
                                              "b:save:0:0",
                                              "a:restore:0:0",
                                              "b:restore:0:0",
                                              "a:boundaries:0:0",
                                              "b:boundaries:0:0",
                                              "a:restore-boundaries:0:0",
                                              "b:restore-boundaries:0:0",
                                              "a:output:0:0",
                                              "b:output:0:0",
                                              "a:accumulate:0:0",
                                              "b:accumulate:0:0"};
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 14), firstStep);
  EXPECT_EQ(log[14], "a:excite:1:1");
  EXPECT_EQ(log.back(), "b:accumulate:3:3");
  // Hook a's calls 0..6 of the first step: before the pass the written slot
  // is still old (0), after it the new value.
  EXPECT_EQ(a.written[1], 0.0);
  EXPECT_NE(a.written[2], 0.0);
}

// All six slots, border included, start with a nonzero pattern. After 40 steps on three threads,
// every border node must hold its old bits while some interior value has changed.
TEST(TimeLoopBorders, NodePassNeverWritesTheBorder) {
  TestGrid<X> grid(17, 13);
  Prepare(grid);
  SNodeState st = grid.state.View();
  for (int s = 0; s < 6; ++s)
    for (int iy = 0; iy < 13; ++iy)
      for (int ix = 0; ix < 17; ++ix)
        st.Slot(s, grid.Node(ix, iy)) = 0.01 * (s + 1) * std::sin(ix * 0.7 + iy * 1.3);
  const std::vector<double> before = AllSlots(grid);
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetThreadCount(3);
  grid.params.nTmax = 40;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  bool interiorChanged = false;
  for (int s = 0; s < 6; ++s)
    for (int iy = 0; iy < 13; ++iy)
      for (int ix = 0; ix < 17; ++ix) {
        const int64_t n = grid.Node(ix, iy);
        const bool border = ix == 0 || iy == 0 || ix == 16 || iy == 12;
        const double old = before[s * 17 * 13 + n];
        if (border)
          ASSERT_EQ(st.Slot(s, n), old) << s << " " << ix << " " << iy;
        else if (st.Slot(s, n) != old)
          interiorChanged = true;
      }
  EXPECT_TRUE(interiorChanged);
}

// With nY = 2 there are no interior rows. The seeded node and its neighbour 4 must both stay as
// they were.
TEST(TimeLoopBorders, TwoRowsOnlyChangesNothing) {
  TestGrid<HModeTraits> grid(12, 2);
  ASSERT_TRUE(grid.Convert());
  grid.state.View().level[1][3] = 1.0;
  TimeLoop<HModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  EXPECT_EQ(grid.state.View().level[1][3], 1.0);
  EXPECT_EQ(grid.state.View().level[0][4], 0.0);
}

// At nT 9, during the boundary stage, writes infinity into the written level of one node.
class PoisonHook : public TimeStepHook<X> {
 public:
  explicit PoisonHook(int64_t node) : node_(node) {}
  unsigned Methods() const override { return kHookUpdateBoundaries; }
  void UpdateBoundaries(const Context& c) override {
    if (c.nT == 9)
      c.state->level[X::WrittenLevel(c.phase)][node_] = std::numeric_limits<double>::infinity();
  }
  int64_t node_;
};

// Poisoning at step 9 falls in the turn 8..11. The error is expected to name step 11 and leave NT
// at 12, so the health check is expected at the end of the turn.
TEST(TimeLoopHealth, NonFiniteFieldEndsTheRunWithAnError) {
  TestGrid<X> grid(20, 20);
  ASSERT_TRUE(grid.Convert());
  PoisonHook poison(grid.Node(7, 7));
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&poison});
  loop.SetThreadCount(2);
  grid.params.nTmax = 400;
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kFailed);
  EXPECT_EQ(grid.error.GetText().rfind("Error : the field is not finite at time step 11", 0), 0u)
      << grid.error.GetText();
  EXPECT_EQ(loop.NT(), 12);  // the turn ends, the next one is not started
}

// With c as computed, a concentration of 0.5 / c makes n * c equal 0.5, below the eps addition of
// 3.0.
TEST(TimeLoopHealth, DivergingPlasmaEndsWithAnErrorNotSuccess) {
  // An eps addition above the plasma part: the equivalent concentration is
  // negative, the scheme grows without bound.
  TestGrid<X> grid(24, 24);
  const double w = grid.params.freqHz * 2 * 3.141592653589;
  const double c = 3182.6071277994392 / w / w;
  grid.FillSum(0, 3.0);
  grid.FillSum(1, 0.5 / c);
  ASSERT_TRUE(grid.Convert());
  // Convert still succeeds but must leave a DIVERGES note in its first lastRun text.
  ASSERT_FALSE(grid.messages.lastRun.empty());
  EXPECT_NE(grid.messages.lastRun[0].find("DIVERGES"), std::string::npos);
  grid.state.View().level[3][grid.Node(12, 12)] = 1.0;
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  grid.params.nTmax = 200000;
  // The run must fail with a non-finite field well before the 200000 steps it was given.
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kFailed);
  EXPECT_NE(grid.error.GetText().find("not finite"), std::string::npos);
  EXPECT_LT(loop.NT(), 200000);
}

TEST(TimeLoopProgress, TextsEvery100StepsAndAfterResume) {
  TestGrid<X> grid(12, 12);
  ASSERT_TRUE(grid.Convert());
  // With timeUnitFactor 1e-12, one step shows as 1 ps in the progress texts.
  grid.params.dT = 1e-12;  // 1 ps per step, TIME unit ps
  StopAtHook stop(grid.running, 2);
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&stop});
  grid.params.nTmax = 208;
  // Stopping at nT 2 ends the first turn at 4. pane0 shows the stepNumber 1, and pane1 shows the
  // stop text for nT 4.
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kStopped);
  EXPECT_EQ(grid.messages.pane0.back(), "Run Step 1");
  EXPECT_EQ(grid.messages.pane1.back(), "nT:4(4ps);0;0");
  grid.running = 1;
  loop.SetHooks({});
  // Clearing pane1 keeps only the resumed run's texts. These are expected at nT 100 and 200, and
  // an end text at 208, a multiple of four.
  grid.messages.pane1.clear();
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  ASSERT_EQ(grid.messages.pane1.size(), 3u);
  EXPECT_EQ(grid.messages.pane1[0], "nT:100;Time:100ps");
  EXPECT_EQ(grid.messages.pane1[1], "nT:200;Time:200ps");
  EXPECT_EQ(grid.messages.pane1[2].rfind("nT:208;", 0), 0u);
}

// Up to 60 seconds the time prints plainly. From 61 on it prints as minutes:seconds, and with
// hours as h:mm:ss (3700 -> 1: 1:40). The last StopText field is 0.5 for 4 with nT 8, and 0 with
// nT 0.
TEST(LoopProgressText, ElapsedTimeForms) {
  EXPECT_EQ(ElapsedTimeText(3, 59), "Run Step 3  ElapsTime: 59");
  EXPECT_EQ(ElapsedTimeText(3, 60), "Run Step 3  ElapsTime: 60");
  EXPECT_EQ(ElapsedTimeText(3, 61), "Run Step 3  ElapsTime:  1: 1");
  EXPECT_EQ(ElapsedTimeText(3, 3700), "Run Step 3  ElapsTime:  1: 1:40");
  EXPECT_EQ(StopText(0, 0.0, 1e-12, "ps", 5), "nT:0(0ps);5;0");
  EXPECT_EQ(StopText(8, 8.004e-12, 1e-12, "ps", 4), "nT:8(8ps);4;0.5");
  EXPECT_EQ(EndText(0, 3), "nT:0;3;0");
}

TEST(RowBands, CoverEveryInteriorRowOnce) {
  for (int nY : {2, 3, 4, 10, 101})
    for (int bands : {1, 2, 3, 8, 200}) {
      // For every combination, the bands must cover each interior row exactly once. There must
      // never be more bands than interior rows, nY - 2, which is none when nY is 2.
      const auto split = SplitIntoRowBands(nY, bands);
      EXPECT_TRUE(CoversInteriorRowsOnce(split, nY)) << nY << " " << bands;
      EXPECT_LE(static_cast<int>(split.size()), std::max(0, nY - 2));
    }
  // For nY 6 the interior rows are 1..4. This pair does not match them exactly and is rejected,
  // and the next pair overlaps.
  EXPECT_FALSE(CoversInteriorRowsOnce({{1, 3}, {4, 5}}, 6));
  EXPECT_FALSE(CoversInteriorRowsOnce({{1, 3}, {2, 5}}, 6));
}

}  // namespace
}  // namespace kor::core
