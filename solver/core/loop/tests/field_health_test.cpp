// The health check of the node pass: its verdict and step follow the
// values themselves, not how the rows were split into bands, and a large
// but finite field is never called not finite.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

using namespace kor::core::testing;

namespace {

using X = XModeTraits;

constexpr int kThreadCounts[] = {1, 2, 3, 8};

bool LevelFinite(const SNodeState& s, int level) {
  for (int64_t n = 0; n < s.nodeCount; ++n)
    if (!std::isfinite(s.level[level][n])) return false;
  return true;
}

struct Verdict {
  LoopEnd end;
  std::string error;
  int nT;
};

// A plasma whose equivalent concentration is negative: the scheme grows
// without bound from one excited node.
template <class Check>
Verdict RunDivergingGrid(int threads, Check check) {
  TestGrid<X> grid(40, 36);
  const double w = grid.params.freqHz * 2 * 3.141592653589;
  grid.FillSum(0, 3.0);
  grid.FillSum(1, 0.5 / (3182.6071277994392 / w / w));
  EXPECT_TRUE(grid.Convert());
  grid.state.View().level[3][grid.Node(17, 12)] = 1.0;
  TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetThreadCount(threads);
  grid.params.nTmax = 200000;
  const LoopEnd end = loop.RunTimeLoop();
  check(grid.state.View(), grid.error.GetText());
  return {end, grid.error.GetText(), loop.NT()};
}

TEST(FieldHealth, DivergenceIsReportedAtTheStepOfTheFirstValueThatIsNotFinite) {
  Verdict first{};
  for (int threads : kThreadCounts) {
    const Verdict v = RunDivergingGrid(threads, [&](const SNodeState& s, const std::string& text) {
      // "time step S" names the step that wrote level (S-1) mod 4: a value
      // there is not finite, while every value of step S-1 still is.
      const std::string prefix = "Error : the field is not finite at time step ";
      ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
      const int step = std::stoi(text.substr(prefix.size()));
      ASSERT_GE(step, 2);
      EXPECT_FALSE(LevelFinite(s, X::WrittenLevel((step - 1) % 4))) << threads << " " << text;
      EXPECT_TRUE(LevelFinite(s, X::WrittenLevel((step - 2) % 4))) << threads << " " << text;
    });
    EXPECT_EQ(v.end, LoopEnd::kFailed) << threads;
    if (threads == kThreadCounts[0]) {
      first = v;
      continue;
    }
    EXPECT_EQ(v.error, first.error) << threads << " threads";
    EXPECT_EQ(v.nT, first.nT) << threads << " threads";
  }
}

// A pulse of amplitude 1e306 over half the grid: the values of one pass
// sum past the largest double, yet every one of them stays finite.
TEST(FieldHealth, LargeFiniteFieldIsNotCalledDiverging) {
  for (int threads : kThreadCounts) {
    TestGrid<X> grid(64, 48);
    ASSERT_TRUE(grid.Convert());
    const SNodeState s = grid.state.View();
    for (int iy = 8; iy < 40; ++iy)
      for (int ix = 8; ix < 56; ++ix)
        s.level[X::NewestLevel(0)][grid.Node(ix, iy)] =
            1e306 * std::sin(3.14159 * (ix - 7) / 49) * std::sin(3.14159 * (iy - 7) / 33);
    TimeLoop<X> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
    loop.SetThreadCount(threads);
    grid.params.nTmax = 40;
    EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << threads << " " << grid.error.GetText();
    for (int level = 0; level < s.levelCount; ++level)
      EXPECT_TRUE(LevelFinite(s, level)) << threads << " threads, level " << level;
  }
}

}  // namespace
