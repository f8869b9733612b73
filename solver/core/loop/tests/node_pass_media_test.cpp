// The node pass over media that change from node to node (graded runs)
// beside uniform ones, at every vector width and thread count, against a
// plain loop over the nodes that converts each node's own sums and writes
// the update formulas out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

namespace kor::core {
namespace {

using testing::TestGrid;

constexpr int kNX = 53, kNY = 29;

// Sums per node: a graded dielectric, a uniform block, a graded lossy part
// (y2 varies, so its runs cannot share y2), a graded plasma, and single
// nodes of another medium inside uniform stretches.
void FillMedia(NodeMedium<XModeTraits>& medium) {
  double* g = medium.SumColumn(0);
  double* n = medium.SumColumn(1);
  double* loss = medium.SumColumn(2);
  const double c = 3182.6071277994392 / std::pow(1e10 * 2 * 3.141592653589, 2);
  for (int iy = 0; iy < kNY; ++iy)
    for (int ix = 0; ix < kNX; ++ix) {
      const int64_t at = ix + int64_t{kNX} * iy;
      if (ix < 20) {
        g[at] = 1 + 0.5 * std::sin(ix * 0.7) * std::cos(iy * 0.3);
      } else if (ix < 33) {
        g[at] = (ix * 7 + iy) % 11 == 0 ? 6.0 : 2.25;
      } else if (ix < 41) {
        g[at] = 1.5 + 0.01 * ix;
        loss[at] = 0.01 * ((ix + iy) % 3);
      } else {
        n[at] = (1.5 + 0.1 * std::sin(ix + iy)) / c;
      }
    }
}

void FillMediaH(NodeMedium<HModeTraits>& medium) {
  double* g = medium.SumColumn(0);
  for (int iy = 0; iy < kNY; ++iy)
    for (int ix = 0; ix < kNX; ++ix)
      g[ix + int64_t{kNX} * iy] =
          ix < 25 ? 1 + 0.5 * std::sin(ix * 0.7) * std::cos(iy * 0.3) : (ix % 9 == 0 ? -2.0 : 3.0);
}

template <class Mode>
void FillState(SNodeState& st) {
  for (int slot = 0; slot < st.SlotCount(); ++slot)
    for (int64_t n = 0; n < st.nodeCount; ++n)
      st.Slot(slot, n) = std::sin(0.37 * static_cast<double>(n) + slot) * (slot + 1) * 0.1;
}

std::vector<double> AllSlots(const SNodeState& st) {
  std::vector<double> all;
  for (int slot = 0; slot < st.SlotCount(); ++slot)
    for (int64_t n = 0; n < st.nodeCount; ++n) all.push_back(st.Slot(slot, n));
  return all;
}

// Steps of time of the X-mode, node by node with each node's own
// admittances: r := ((((sR + sL) + sD) + sU) + s*y1) + o2*y2,
// w := ((((r + aOld) - y4*b) + o2*y3) - (s + o1)*y5)*y0
//      + ((-wOld - (o2 + o2)) + y4*(s + o1)).
void PlainStepsX(SNodeState& st, const std::vector<SNodeAdmittance>& y, int steps) {
  using X = XModeTraits;
  for (int k = 0; k < steps; ++k) {
    const int phase = k % 4;
    double* w = st.level[X::WrittenLevel(phase)];
    const double* s = st.level[X::NewestLevel(phase)];
    const double* o2 = st.level[X::PreviousLevel(phase)];
    const double* o1 = st.level[X::OldestLevel(phase)];
    double* a = st.accumulator[X::WrittenAccumulator(phase)];
    const double* b = st.accumulator[X::ReadAccumulator(phase)];
    for (int iy = 1; iy < kNY - 1; ++iy)
      for (int ix = 1; ix < kNX - 1; ++ix) {
        const int64_t n = ix + int64_t{kNX} * iy;
        const double* c = y[n].y;
        const double r =
            ((((s[n + 1] + s[n - 1]) + s[n - kNX]) + s[n + kNX]) + s[n] * c[1]) + o2[n] * c[2];
        w[n] = ((((r + a[n]) - c[4] * b[n]) + o2[n] * c[3]) - (s[n] + o1[n]) * c[5]) * c[0] +
               ((-w[n] - (o2[n] + o2[n])) + c[4] * (s[n] + o1[n]));
        a[n] = r;
      }
  }
}

// H-mode: d := ((((sR + sL) + sD) + sU) + y0*s)*y1 - d.
void PlainStepsH(SNodeState& st, const std::vector<SNodeAdmittanceH>& y, int steps) {
  for (int k = 0; k < steps; ++k) {
    double* d = st.level[HModeTraits::WrittenLevel(k % 2)];
    const double* s = st.level[HModeTraits::NewestLevel(k % 2)];
    for (int iy = 1; iy < kNY - 1; ++iy)
      for (int ix = 1; ix < kNX - 1; ++ix) {
        const int64_t n = ix + int64_t{kNX} * iy;
        d[n] =
            ((((s[n + 1] + s[n - 1]) + s[n - kNX]) + s[n + kNX]) + y[n].y[0] * s[n]) * y[n].y[1] -
            d[n];
      }
  }
}

// Block depth 0 is the default (one pass at a time on a grid this small);
// blockDepth the depth the bands of
// the 27 interior rows allow (two rows a band per node pass), before the
// mode's cap of one turn.
struct LoopCase {
  int lanes;
  int threads;
  int depth;
  int blockDepth;
};
const LoopCase kLoopCases[] = {{2, 1, 1, 1}, {4, 1, 4, 4}, {8, 1, 3, 3}, {0, 1, 0, 1},
                               {0, 4, 4, 3}, {2, 5, 4, 2}, {8, 3, 4, 4}, {0, 2, 2, 2},
                               {0, 7, 4, 2}, {0, 4, 0, 1}};

template <class Mode, class Fill, class Convert, class Plain>
void ExpectPlainBits(Fill fill, Convert convert, Plain plain) {
  constexpr int kSteps = 12;
  // The reference: per-node admittances from the sums, a plain loop.
  std::vector<double> expected;
  {
    TestGrid<Mode> grid(kNX, kNY);
    ASSERT_TRUE(grid.ok);
    fill(grid.medium);
    std::vector<typename Mode::Admittance> perNode;
    for (int64_t n = 0; n < grid.medium.NodeCount(); ++n) perNode.push_back(convert(grid, n));
    SNodeState st = grid.state.View();
    FillState<Mode>(st);
    plain(st, perNode, kSteps);
    expected = AllSlots(st);
  }
  for (const LoopCase& c : kLoopCases) {
    SCOPED_TRACE(::testing::Message()
                 << "lanes " << c.lanes << " threads " << c.threads << " depth " << c.depth);
    TestGrid<Mode> grid(kNX, kNY);
    ASSERT_TRUE(grid.ok);
    fill(grid.medium);
    ASSERT_TRUE(grid.Convert());
    EXPECT_GT(grid.medium.GradedNodeCount(), kNX * kNY / 3);
    SNodeState st = grid.state.View();
    FillState<Mode>(st);
    grid.params.nTmax = kSteps;
    TimeLoop<Mode> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                        grid.messages);
    loop.SetThreadCount(c.threads);
    loop.SetVectorLanes(c.lanes);
    loop.SetBlockDepth(c.depth);
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
    EXPECT_EQ(loop.BlockDepth(), std::min(c.blockDepth, Mode::kPhasesPerTurn));
    const std::vector<double> got = AllSlots(st);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
  }
}

TEST(NodePassMedia, GradedAndUniformRunsGiveThePlainLoopsBitsX) {
  const double w = 1e10 * 2 * 3.141592653589;
  ExpectPlainBits<XModeTraits>(
      FillMedia,
      [&](TestGrid<XModeTraits>& grid, int64_t n) {
        std::array<double, 5> sums;
        for (int j = 0; j < 5; ++j) sums[j] = grid.medium.SumColumn(j)[n];
        return ConvertMediumX(sums, grid.params.dT, 3182.6071277994392 / w / w);
      },
      PlainStepsX);
}

TEST(NodePassMedia, GradedAndUniformRunsGiveThePlainLoopsBitsH) {
  ExpectPlainBits<HModeTraits>(
      FillMediaH,
      [](TestGrid<HModeTraits>& grid, int64_t n) {
        return ConvertMediumH(grid.medium.SumColumn(0)[n],
                              HModeNegativeScale(grid.params.dDelta, grid.params.freqHz));
      },
      PlainStepsH);
}

}  // namespace
}  // namespace kor::core
