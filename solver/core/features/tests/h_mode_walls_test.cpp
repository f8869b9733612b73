// The H-mode's ABSORBER, MAGNETIC and METAL update, one node at a time,
// against the table of boundary formulas written out by hand: every
// neighbour of the node holds a different value, e is the node's medium
// term y0, p its level before, Y its load; the sums are formed in the
// table's order, so the results must agree to the bit.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/core/blocks/absorber_block.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/features/metal_wall_hook.h"
#include "solver/core/features/tests/wall_fixture.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

using H = HModeTraits;

// The node (3, 3) of the fixture sees L, R, D, U = 33, 35, 24, 44 (scale 1)
// and itself 34.
using HWallFixture = testing::WallFixtureOf<H>;
constexpr int kCentre = 3 + 7 * 3;

struct Neighbours {
  double c, L, R, U, D;
};

// The table: the new value from the neighbours, e, Y and p.
double TableValue(int type, const Neighbours& n, double e, double Y, double p) {
  const double c = n.c, L = n.L, R = n.R, U = n.U, D = n.D;
  auto threeQuarter = [&](double half, double full) {
    return 2 / ((std::fabs(0.75 * e) + 3) + 0.5 * Y) *
               (((half * 0.5 + full) + 0.75 * e * c) + 0.5 * Y * p) -
           p;
  };
  auto halfCell = [&](double half, double full) {
    return 2 / ((std::fabs(0.5 * e) + 2) + Y) * (((half * 0.5 + full) + 0.5 * e * c) + Y * p) - p;
  };
  auto quarter = [&](double half) {
    return 2 / ((std::fabs(0.25 * e) + 1) + 1.5 * Y) * ((half * 0.5 + 0.25 * e * c) + 1.5 * Y * p) -
           p;
  };
  switch (type) {
    case 3:
      return threeQuarter(U + L, D + R);
    case 6:
      return threeQuarter(R + U, D + L);
    case 9:
      return threeQuarter(D + L, R + U);
    case 12:
      return threeQuarter(D + R, U + L);
    case 7:
      return halfCell(R + L, D);
    case 11:
      return halfCell(D + U, R);
    case 13:
      return halfCell(R + L, U);
    case 14:
      return halfCell(D + U, L);
    case 21:
      return quarter(U + L);
    case 22:
      return quarter(R + U);
    case 23:
      return quarter(D + R);
    case 24:
      return quarter(D + L);
    default:
      return 0.0;  // 15, 16
  }
}

// Types 3 .. 24 in a dielectric (addition 3: e = 12) and in a negative
// medium, with a load: phase 0 (p = 0) and phase 1 (p = the level phase 0
// read) both to the bit.
TEST(HModeWalls, EveryTypeFollowsTheTableInBothPhases) {
  for (double eps : {3.0, -0.5}) {
    for (int type : {3, 6, 9, 12, 7, 11, 13, 14, 21, 22, 23, 24, 15, 16}) {
      HWallFixture f(eps);
      ASSERT_TRUE(f.ok) << f.grid.error.GetText();
      const double e = f.grid.medium.AdmittanceOf(kCentre).y[0];
      const double scale = std::pow(1e-3 * 1e10 * 2 * 3.141592653589 / 299792458, 2) * 0.5;
      ASSERT_EQ(e, eps > 0 ? 4 * eps : eps * scale) << eps;
      const double Y = 1.3;
      HModeBoundaryWallHook hook({{kCentre, type, Y}}, f.grid.medium);
      f.FillLevel(1, 1.0);
      f.FillLevel(0, 7.0);  // the old content of the written slot is not read
      f.Run(hook, 0);
      const Neighbours first{f.At(1, 3, 3), f.At(1, 2, 3), f.At(1, 4, 3), f.At(1, 3, 4),
                             f.At(1, 3, 2)};
      EXPECT_EQ(f.At(0, 3, 3), TableValue(type, first, e, Y, 0.0)) << type << " eps " << eps;
      EXPECT_EQ(f.At(0, 2, 3), 7.0 * 33);  // only the block's node is written
      f.FillLevel(0, -0.5);
      f.Run(hook, 1);
      const Neighbours second{f.At(0, 3, 3), f.At(0, 2, 3), f.At(0, 4, 3), f.At(0, 3, 4),
                              f.At(0, 3, 2)};
      EXPECT_EQ(f.At(1, 3, 3), TableValue(type, second, e, Y, first.c)) << type << " eps " << eps;
      EXPECT_FALSE(f.grid.error.IsError());
    }
  }
}

// A MAGNETIC node of type 7 (Y = 0): 2 / (|0.5 e| + 2) * ((R + L) * 0.5 + D
// + 0.5 e c) - p, worked out: e = 12, c = 34, L = 33, R = 35, D = 24:
// 2/8 * (34 + 24 + 204) = 65.5 in phase 0.
TEST(HModeWalls, MagneticNodeOfType7WithoutLoad) {
  HWallFixture f(3);
  HModeBoundaryWallHook hook({{kCentre, 7, 0.0}}, f.grid.medium);
  f.FillLevel(1, 1.0);
  f.Run(hook, 0);
  EXPECT_EQ(f.At(0, 3, 3), 65.5);
}

// Types 0, 17 .. 20, above 24 and negative keep the node pass's value; a
// node whose neighbours leave the arrays is not touched (a column-0 node
// above row 0 is, as the table's bounds test does not look at rows).
TEST(HModeWalls, OtherTypesAndNodesAtTheArraysEndAreLeftAlone) {
  for (int type : {0, 17, 18, 19, 20, 25, 101, -1, -16}) {
    HWallFixture f;
    HModeBoundaryWallHook hook({{kCentre, type, 1.0}}, f.grid.medium);
    f.FillLevel(1, 1.0);
    f.FillLevel(0, 3.0);
    f.Run(hook, 0);
    EXPECT_EQ(f.At(0, 3, 3), 3.0 * 34) << type;
    EXPECT_FALSE(f.grid.error.IsError()) << type;
  }
  HWallFixture f;
  HModeBoundaryWallHook hook(
      {{f.grid.Node(3, 0), 7, 0.0}, {f.grid.Node(6, 6), 7, 0.0}, {f.grid.Node(0, 3), 7, 0.0}},
      f.grid.medium);
  f.FillLevel(1, 1.0);
  f.Run(hook, 0);
  EXPECT_EQ(f.At(0, 3, 0), 0.0);
  EXPECT_EQ(f.At(0, 6, 6), 0.0);
  // Column 0, row 3: its left neighbour is the last node of row 2 (v = 27).
  const Neighbours n{31, 27, 32, 41, 21};
  EXPECT_EQ(f.At(0, 0, 3), TableValue(7, n, 0.0, 0.0, 0.0));
}

// A one-node-thick absorber (masks 5 and 10) ends the step with its text at
// the first phase; the bad node is not written.
TEST(HModeWalls, ThinAbsorbersStopWithTheirTexts) {
  for (auto [mask, text] : {std::pair{5, "Bad Absorber or Magnetic Type 0101"},
                            std::pair{10, "Bad Absorber or Magnetic Type 1010"}}) {
    HWallFixture f;
    HModeBoundaryWallHook hook({{f.grid.Node(2, 3), 16, 1.0}, {kCentre, mask, 1.0}}, f.grid.medium);
    f.FillLevel(1, 1.0);
    f.FillLevel(0, 2.0);
    f.Run(hook, 0);
    EXPECT_EQ(f.grid.error.GetText(), text);
    EXPECT_EQ(f.At(0, 3, 3), 2.0 * 34);
    EXPECT_EQ(f.At(0, 2, 3), 0.0);  // the entry before it was updated
  }
}

// METAL: every node of the block is 0 in the slot each phase writes.
TEST(HModeWalls, MetalWritesZeros) {
  HWallFixture f;
  MetalWallHook<H> hook({kCentre, f.grid.Node(0, 0), f.grid.Node(6, 6)});
  f.FillLevel(0, 1.0);
  f.FillLevel(1, 1.0);
  for (int k : {0, 1}) {
    f.Run(hook, k);
    EXPECT_EQ(f.At(k, 3, 3), 0.0);
    EXPECT_EQ(f.At(k, 0, 0), 0.0);
    EXPECT_EQ(f.At(k, 6, 6), 0.0);
    EXPECT_EQ(f.At(k, 2, 3), 33.0);
    EXPECT_EQ(f.At(1 - k, 3, 3), k == 0 ? 34.0 : 0.0);
  }
}

// Two blocks on one node: they are updated in block order, the later one's
// value stays.
TEST(HModeWalls, TheLaterOfTwoBlocksOnANodeWins) {
  HWallFixture f;
  HModeBoundaryWallHook first({{kCentre, 7, 0.0}}, f.grid.medium);
  HModeBoundaryWallHook second({{kCentre, 16, 0.0}}, f.grid.medium);
  f.FillLevel(1, 1.0);
  f.Run(first, 0);
  EXPECT_NE(f.At(0, 3, 3), 0.0);
  f.Run(second, 0);
  EXPECT_EQ(f.At(0, 3, 3), 0.0);
  f.Run(first, 0);
  EXPECT_EQ(f.At(0, 3, 3), TableValue(7, {34, 33, 35, 44, 24}, 0.0, 0.0, 34.0));
}

// Absorber loads from the node's y0: the wave admittance where the wave
// propagates, the vacuum load kept and not counted in vacuum, kept and
// counted where q = (|v|/2 + 2) cos g - 1 - v/2 leaves [-1, 1]. With
// DELTA 1 mm at 10 GHz, g = 0.148: a negative addition of -2 gives
// v = -2 * (2 pi f d / c)^2 / 2 = -0.0439, q = 1.022: no wave.
TEST(HModeWalls, AbsorberLoadsFromTheMediumTerm) {
  for (double eps : {0.0, 3.0, -2.0}) {
    HWallFixture f(eps);
    const double vacuum = VacuumLoad(f.grid.params.freqHz, f.grid.params.dDelta);
    std::vector<BoundaryNode> nodes{{kCentre, 14, vacuum}, {-1, 14, vacuum}};
    const int64_t count =
        SetAbsorberLoads(nodes, f.grid.medium, f.grid.params.freqHz, f.grid.params.dDelta);
    const double v = f.grid.medium.AdmittanceOf(kCentre).y[0];
    const double g = std::sqrt(2.0) * 3.141592653589 * 1e-3 * 1e10 / 299792458;
    const double q = (std::fabs(v) * 0.5 + 2) * std::cos(g) - 1 - v * 0.5;
    if (eps == 0) {
      EXPECT_EQ(count, 0);
      EXPECT_EQ(nodes[0].load, vacuum);
    } else if (eps > 0) {
      EXPECT_EQ(count, 0);
      EXPECT_EQ(nodes[0].load, std::sin(std::acos(q)) / std::sin(g));
    } else {
      EXPECT_GT(q, 1.0);
      EXPECT_EQ(count, 1);
      EXPECT_EQ(nodes[0].load, vacuum);
    }
    EXPECT_EQ(nodes[1].load, vacuum);  // outside the grid: skipped
  }
}

}  // namespace
}  // namespace kor::core
