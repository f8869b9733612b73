// The wall update of ABSORBER, MAGNETIC and METAL nodes, node by node
// against the boundary formulas worked out by hand.
#include "solver/core/features/boundary_wall_hook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solver/core/features/metal_wall_hook.h"
#include "solver/core/features/tests/wall_fixture.h"
#include "solver/core/loop/tests/test_support.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

using testing::TestGrid;

using WallFixture = testing::WallFixtureOf<XModeTraits>;

struct FormulaCase {
  int code;
  double eps;   // eps addition: y = 4 * eps
  double load;  // Y
  // Hand formula from the neighbours L, R, D, U, the node u, p, y, Y.
  double (*expected)(double L, double R, double D, double U, double u, double p, double y,
                     double Y);
};

class WallFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(WallFormulaTest, GivesTheBoundaryValueInTwoPhases) {
  const FormulaCase c = GetParam();
  WallFixture f(c.eps);
  ASSERT_TRUE(f.ok) << f.grid.error.GetText();
  const double y = f.grid.medium.AdmittanceOf(f.grid.Node(3, 3)).y[1];
  BoundaryWallHook hook({{f.grid.Node(3, 3), c.code, c.load}}, f.grid.medium);
  // Phase 0 reads slot 3 with p = 0; phase 1 reads slot 0 with p = the
  // node's value in slot 3.
  f.FillLevel(3, 1.0);
  f.Run(hook, 0);
  auto L = [&](int s) { return f.At(s, 2, 3); };
  auto R = [&](int s) { return f.At(s, 4, 3); };
  auto D = [&](int s) { return f.At(s, 3, 2); };
  auto U = [&](int s) { return f.At(s, 3, 4); };
  const double first = c.expected(L(3), R(3), D(3), U(3), f.At(3, 3, 3), 0.0, y, c.load);
  EXPECT_NEAR(f.At(0, 3, 3), first, 1e-12 * std::fabs(first) + 1e-12);
  // The other nodes of slot 0 are untouched.
  EXPECT_EQ(f.At(0, 2, 3), 0.0);
  f.FillLevel(0, 0.5);
  f.Run(hook, 1);
  const double second = c.expected(L(0), R(0), D(0), U(0), f.At(0, 3, 3), f.At(3, 3, 3), y, c.load);
  EXPECT_NEAR(f.At(1, 3, 3), second, 1e-12 * std::fabs(second) + 1e-12);
}

double Half7(double L, double R, double D, double, double u, double p, double y, double Y) {
  return 2 * (D + 0.5 * L + 0.5 * R + 0.5 * y * u + Y * p) / (2 + std::fabs(0.5 * y) + Y) - p;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WallFormulaTest,
    ::testing::Values(
        // MAGNETIC edge in vacuum: uD + (uL + uR)/2 - p.
        FormulaCase{7, 0, 0,
                    [](double L, double R, double D, double, double, double p, double, double) {
                      return D + (L + R) / 2 - p;
                    }},
        // ABSORBER edge in vacuum: 2 * (uD + (uL + uR)/2 + Y*p) / (2 + Y) - p.
        FormulaCase{7, 0, 1.4,
                    [](double L, double R, double D, double, double, double p, double, double Y) {
                      return 2 * (D + (L + R) / 2 + Y * p) / (2 + Y) - p;
                    }},
        FormulaCase{7, 3, 1.1, Half7},
        FormulaCase{
            11, 3, 1.1,
            [](double, double R, double D, double U, double u, double p, double y, double Y) {
              return 2 * (R + (U + D) / 2 + y / 2 * u + Y * p) / (2 + y / 2 + Y) - p;
            }},
        FormulaCase{
            13, 3, 1.1,
            [](double L, double R, double, double U, double u, double p, double y, double Y) {
              return 2 * (U + (L + R) / 2 + y / 2 * u + Y * p) / (2 + y / 2 + Y) - p;
            }},
        FormulaCase{
            14, 3, 1.1,
            [](double L, double, double D, double U, double u, double p, double y, double Y) {
              return 2 * (L + (U + D) / 2 + y / 2 * u + Y * p) / (2 + y / 2 + Y) - p;
            }},
        // Three-quarter cells: two full neighbours, two halves, 0.75 y, Y/2.
        FormulaCase{
            3, 3, 1.1,
            [](double L, double R, double D, double U, double u, double p, double y, double Y) {
              return 2 * (R + D + (L + U) / 2 + 0.75 * y * u + Y / 2 * p) / (3 + 0.75 * y + Y / 2) -
                     p;
            }},
        FormulaCase{
            6, 3, 1.1,
            [](double L, double R, double D, double U, double u, double p, double y, double Y) {
              return 2 * (L + D + (U + R) / 2 + 0.75 * y * u + Y / 2 * p) / (3 + 0.75 * y + Y / 2) -
                     p;
            }},
        FormulaCase{
            9, 3, 1.1,
            [](double L, double R, double D, double U, double u, double p, double y, double Y) {
              return 2 * (U + R + (L + D) / 2 + 0.75 * y * u + Y / 2 * p) / (3 + 0.75 * y + Y / 2) -
                     p;
            }},
        FormulaCase{
            12, 3, 1.1,
            [](double L, double R, double D, double U, double u, double p, double y, double Y) {
              return 2 * (L + U + (R + D) / 2 + 0.75 * y * u + Y / 2 * p) / (3 + 0.75 * y + Y / 2) -
                     p;
            }},
        // Quarter cells: only the two halves, y/4, 1.5 Y.
        FormulaCase{21, 3, 1.1,
                    [](double L, double, double, double U, double u, double p, double y, double Y) {
                      return 2 * ((L + U) / 2 + y / 4 * u + 1.5 * Y * p) / (1 + y / 4 + 1.5 * Y) -
                             p;
                    }},
        FormulaCase{22, 3, 1.1,
                    [](double, double R, double, double U, double u, double p, double y, double Y) {
                      return 2 * ((U + R) / 2 + y / 4 * u + 1.5 * Y * p) / (1 + y / 4 + 1.5 * Y) -
                             p;
                    }},
        FormulaCase{23, 3, 1.1,
                    [](double, double R, double D, double, double u, double p, double y, double Y) {
                      return 2 * ((R + D) / 2 + y / 4 * u + 1.5 * Y * p) / (1 + y / 4 + 1.5 * Y) -
                             p;
                    }},
        FormulaCase{24, 3, 1.1,
                    [](double L, double, double D, double, double u, double p, double y, double Y) {
                      return 2 * ((L + D) / 2 + y / 4 * u + 1.5 * Y * p) / (1 + y / 4 + 1.5 * Y) -
                             p;
                    }},
        // Held at zero whatever the neighbours.
        FormulaCase{
            15, 3, 1.1,
            [](double, double, double, double, double, double, double, double) { return 0.0; }},
        FormulaCase{
            16, 0, 1.4,
            [](double, double, double, double, double, double, double, double) { return 0.0; }}),
    [](const auto& info) {
      const FormulaCase& c = info.param;
      return "Code" + std::to_string(c.code) + (c.eps == 0 ? "Vacuum" : "Dielectric") +
             (c.load == 0 ? "Magnetic" : "Absorber");
    });

TEST(WallUpdate, LeavesCodes17To20AndUnknownCodesToTheNodePass) {
  WallFixture f;
  for (int code : {17, 20, 0, 25, -3}) {
    BoundaryWallHook hook({{f.grid.Node(3, 3), code, 1.0}}, f.grid.medium);
    f.FillLevel(3, 1.0);
    f.st.level[0][f.grid.Node(3, 3)] = 7.5;  // what the node pass wrote
    f.Run(hook, 0);
    EXPECT_EQ(f.At(0, 3, 3), 7.5) << code;
    EXPECT_EQ(hook.UpdatedNodeCount(), 0) << code;
  }
}

TEST(WallUpdate, SkipsNodesWithoutFourNeighboursInTheArrays) {
  WallFixture f;
  BoundaryWallHook hook({{0, 7, 1.0}, {f.grid.Node(3, 6), 7, 1.0}, {f.grid.Node(3, 3), 7, 1.0}},
                        f.grid.medium);
  EXPECT_EQ(hook.UpdatedNodeCount(), 1);
}

TEST(WallUpdate, BadCodeEndsTheStepAfterTheNodesBeforeIt) {
  WallFixture f;
  BoundaryWallHook hook(
      {{f.grid.Node(2, 2), 7, 0.0}, {f.grid.Node(3, 3), 5, 0.0}, {f.grid.Node(4, 4), 7, 0.0}},
      f.grid.medium);
  f.FillLevel(3, 1.0);
  f.Run(hook, 0);
  EXPECT_EQ(f.grid.error.GetText(), "Bad Absorber or Magnetic Type 0101");
  EXPECT_NE(f.At(0, 2, 2), 0.0);
  EXPECT_EQ(f.At(0, 4, 4), 0.0);
  EXPECT_EQ(BadWallCodeText(10), "Bad Absorber or Magnetic Type 1010");
  EXPECT_EQ(BadWallCodeText(1), "Bad Absorber or Magnetic Type 0001");
}

// The plasma variant: the node pass's recurrence with the boundary sum,
// followed over three phases with its history written out by hand.
TEST(WallUpdate, MagnetisedPlasmaNodeFollowsThePlasmaRecurrence) {
  TestGrid<XModeTraits> grid(7, 7);
  grid.FillSum(1, 2e18);  // electrons
  grid.FillSum(4, 0.5);   // magnetic field
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();
  const int64_t n = grid.Node(3, 3);
  const double* y = grid.medium.AdmittanceOf(n).y;
  ASSERT_NE(y[3], 0.0);
  const double load = 0.8;
  BoundaryWallHook hook({{n, 3, load}, {grid.Node(1, 1), 16, load}}, grid.medium);
  SNodeState st = grid.state.View();
  for (int s = 0; s < 4; ++s)
    for (int64_t i = 0; i < grid.medium.NodeCount(); ++i)
      st.level[s][i] = std::sin(0.37 * static_cast<double>(i) + s);
  st.level[0][grid.Node(1, 1)] = 3;
  // Code 3: T = (uL + uU)/2 + uR + uD, W = 3, V = 0.5.
  const double K = (4 * 0.5 / 3) * load;
  double older = 0, sum1 = 0, sum2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double* u = st.level[(k + 3) & 3];
    const double s = u[n], o2 = st.level[(k + 2) & 3][n], o1 = st.level[(k + 1) & 3][n];
    const double T = (u[n - 1] + u[n + 7]) / 2 + u[n + 1] + u[n - 7];
    const double L = 4.0 / 3 * T + y[1] * s + y[2] * o2 + K * o2;
    const double expected = 2 / (std::fabs(y[1]) + 4 + y[2] + y[3] / 2 + K) *
                                (L + sum2 - y[4] * sum1 + y[3] * o2 - y[5] * (o1 + s)) -
                            older - 2 * o2 + y[4] * (o1 + s);
    TimePhaseContext<XModeTraits> ctx;
    ctx.phase = k;
    ctx.state = &st;
    ctx.error = &grid.error;
    hook.UpdateBoundaries(ctx);
    EXPECT_NEAR(st.level[k][n], expected, 1e-12 * (1 + std::fabs(expected))) << k;
    sum2 = sum1;
    sum1 = L;
    older = o1;
  }
  // A code-16 node in the plasma is still held at zero.
  EXPECT_EQ(st.level[0][grid.Node(1, 1)], 0.0);
}

// What the card takes of a wall block: the hook's groups with its factors,
// or the first reason in list order why the block stays on the processor.
TEST(WallUpdate, CardRecordsAreTheHooksGroupsOrItsRefusal) {
  WallFixture f(2.0);
  ASSERT_TRUE(f.ok);
  const int64_t edge = f.grid.Node(3, 1), corner = f.grid.Node(1, 1), zero = f.grid.Node(4, 4);
  struct Case {
    std::vector<BoundaryNode> nodes;
    const char* refusal;
  };
  const Case cases[] = {
      {{{edge, 7, 0.5}, {corner, 21, 0.25}, {zero, 16, 0.0}}, ""},
      {{{edge, 7, 0.5}, {corner, 5, 0.0}, {-3, 7, 0.0}},
       "CPU (bad absorber node type - the CPU reports it)"},
      {{{edge, 7, 0.5}, {49, 7, 0.0}, {corner, 5, 0.0}}, "CPU (a block node is outside the grid)"},
      // A bad code at the grid's edge is skipped by the update, so no obstacle.
      {{{f.grid.Node(0, 0), 5, 0.0}, {edge, 7, 0.5}}, ""},
  };
  for (const Case& c : cases) {
    BoundaryWallHook hook(c.nodes, f.grid.medium);
    GpuStepRecords records;
    EXPECT_EQ(hook.AddCardRecords(records), "");
    ASSERT_EQ(records.boundaries.size(), 1u);
    EXPECT_EQ(records.boundaries[0].refusal, c.refusal);
  }

  BoundaryWallHook hook(cases[0].nodes, f.grid.medium);
  GpuStepRecords records;
  hook.AddCardRecords(records);
  const std::vector<GpuWallGroup>& groups = records.boundaries[0].groups;
  ASSERT_EQ(groups.size(), 3u);  // the zeros first, then the codes in list order
  EXPECT_EQ(groups[0].kind, GpuWallGroup::kZero);
  ASSERT_EQ(groups[0].count, 1);
  EXPECT_EQ(groups[0].nodes[0], zero);
  const double y = f.grid.medium.AdmittanceOf(edge).y[1];
  EXPECT_EQ(groups[1].kind, GpuWallGroup::kHalf);
  EXPECT_EQ(groups[1].full1, -7);  // code 7: full neighbour below, along left and right
  EXPECT_EQ(groups[1].along1, -1);
  EXPECT_EQ(groups[1].along2, 1);
  EXPECT_EQ(groups[1].mediumTerms[0], y / 2);
  EXPECT_EQ(groups[1].loadTerms[0], 0.5);
  EXPECT_EQ(groups[1].factors[0], 2 / (2 + std::fabs(0.5 * y) + 0.5));
  EXPECT_EQ(groups[2].kind, GpuWallGroup::kQuarter);
  EXPECT_EQ(groups[2].loadTerms[0], 1.5 * 0.25);
  // The groups' history is the hook's own: what the card writes back there
  // is what the next processor phase reads.
  groups[1].history[0] = 100.0;
  f.FillLevel(3, 1.0);
  f.Run(hook, 0);
  const double u = WallFixture::U(3, 1);
  const double sum = WallFixture::U(3, 0) + (WallFixture::U(2, 1) + WallFixture::U(4, 1)) / 2;
  EXPECT_EQ(f.At(0, 3, 1), groups[1].factors[0] * (sum + y / 2 * u + 0.5 * 100.0) - 100.0);
}

TEST(WallUpdate, CardRefusesAMagnetisedPlasmaBlock) {
  TestGrid<XModeTraits> grid(7, 7);
  grid.FillSum(1, 2e18);  // electrons
  grid.FillSum(4, 0.5);   // magnetic field
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();
  BoundaryWallHook hook({{grid.Node(3, 3), 16, 0.0}}, grid.medium);
  GpuStepRecords records;
  hook.AddCardRecords(records);
  EXPECT_EQ(records.boundaries.at(0).refusal,
            "CPU (a magnetized plasma at an absorber or a MAGNETIC wall)");
}

TEST(MetalWall, ClearsItsNodesInTheWrittenLevelOnly) {
  WallFixture f;
  MetalWallHook<XModeTraits> hook({f.grid.Node(2, 2), f.grid.Node(0, 0)});
  f.FillLevel(1, 1.0);
  f.FillLevel(2, 1.0);
  f.Run(hook, 2);
  EXPECT_EQ(f.At(2, 2, 2), 0.0);
  EXPECT_EQ(f.At(2, 0, 0), 0.0);
  EXPECT_EQ(f.At(2, 3, 3), WallFixture::U(3, 3));
  EXPECT_EQ(f.At(1, 2, 2), WallFixture::U(2, 2));
}

}  // namespace
}  // namespace kor::core
