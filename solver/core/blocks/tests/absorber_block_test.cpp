// ABSORBER and MAGNETIC blocks: node-code maps of rectangles and traced
// outlines against tables drawn by hand, the builders' refusals, and the
// loads from the medium.
#include "solver/core/blocks/absorber_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/sections/block_type_code.h"
#include "solver/core/blocks/tests/wall_test_support.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/wave_admittance.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

using testing::CodeMap;
using testing::MillimetreGrid;
using testing::MmEntry;
using Rows = std::vector<std::string>;

TEST(AbsorberRectangle, IsARingOfWallCodesAroundARingHeldAtZero) {
  MillimetreGrid g(10, 8);  // 12 x 10 nodes
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  const BlockEntry e = MmEntry(3, kBlockAbsorber, 2, 6, 2, 5);
  std::vector<BoundaryNode> nodes;
  BuildRectAbsorber(&e, g.param, nodes, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  // KeepFirstOfEachNode then removes the two repeated indices, giving the 5 x 4 = 20 nodes of the
  // map: a ring of 14 wall codes around 6 inner nodes of code 16.
  EXPECT_EQ(nodes.size(), 22u);  // 4 * (nx + ny) - 6 with nx = 4, ny = 3
  KeepFirstOfEachNode(nodes);
  EXPECT_EQ(nodes.size(), 20u);
  EXPECT_EQ(CodeMap(nodes, g.param.GetNX(), 1, 7, 1, 6),
            (Rows{" .  .  .  .  .  .  .", " . 12 13 13 13  9  .", " . 14 16 16 16 11  .",
                  " . 14 16 16 16 11  .", " .  6  7  7  7  3  .", " .  .  .  .  .  .  ."}));
  // Equality holds only if the builder sets every node's load to the vacuum value for 10 GHz and a
  // 1 mm step.
  const double vacuum = VacuumLoad(10e9, 1e-3);
  for (const auto& n : nodes) EXPECT_EQ(n.load, vacuum);
}

// Xmin lies left of the grid, so the map starts at column 0 to show that nothing is placed there
// and the wall begins at column 1.
TEST(MagneticRectangle, AtTheLeftGridEdgeCountsTheMissingSideAsInside) {
  MillimetreGrid g(10, 8);
  const BlockEntry e = MmEntry(4, kBlockMagnetic, -5, 4, 2, 4);
  std::vector<BoundaryNode> nodes;
  BuildRectMagnetic(&e, g.param, nodes, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  KeepFirstOfEachNode(nodes);
  // Upper wall row one cell above Ymax; the left edge becomes inside (15),
  // its corners edges (7, 13).
  EXPECT_EQ(CodeMap(nodes, g.param.GetNX(), 0, 5, 1, 6),
            (Rows{" .  .  .  .  .  .", " . 13 13 13  9  .", " . 15 16 16 11  .",
                  " . 15 16 16 11  .", " .  7  7  7  3  .", " .  .  .  .  .  ."}));
  // Magnetic walls carry no load, unlike absorbers.
  for (const auto& n : nodes) EXPECT_EQ(n.load, 0.0);
}

TEST(MagneticRectangle, TwoRowsHighKeepsOnlyTheCornersAsWalls) {
  MillimetreGrid g(10, 8);
  // Ymin 2, Ymax 2: rows 2 and 3 (the upper row one cell above Ymax).
  const BlockEntry e = MmEntry(4, kBlockMagnetic, 2, 6, 2, 2);
  std::vector<BoundaryNode> nodes;
  BuildRectMagnetic(&e, g.param, nodes, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  KeepFirstOfEachNode(nodes);
  // All interior columns read 16, and only the four corners keep wall codes.
  EXPECT_EQ(CodeMap(nodes, g.param.GetNX(), 2, 6, 2, 3),
            (Rows{"12 16 16 16  9", " 6 16 16 16  3"}));
}

// One refused rectangle: its type, its corners in millimetres and the exact message expected.
struct RefusalCase {
  const char* name;
  int type;
  double xMin, xMax, yMin, yMax;
  const char* message;
};

class WallRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refusal must leave the node list empty as well as set the exact text.
TEST_P(WallRefusalTest, GivesItsMessageAndNoNodes) {
  const RefusalCase c = GetParam();
  MillimetreGrid g(10, 8);
  const BlockEntry e = MmEntry(7, c.type, c.xMin, c.xMax, c.yMin, c.yMax);
  std::vector<BoundaryNode> nodes;
  if (c.type == kBlockAbsorber)
    BuildRectAbsorber(&e, g.param, nodes, g.error);
  else
    BuildRectMagnetic(&e, g.param, nodes, g.error);
  ASSERT_TRUE(g.error.IsError());
  EXPECT_EQ(g.error.GetText(), c.message);
  EXPECT_TRUE(nodes.empty());
}

// The lambda turns each case's name into the test name, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, WallRefusalTest,
    ::testing::Values(
        RefusalCase{"AbsorberOneCellWide", kBlockAbsorber, 2, 3, 2, 6,
                    "Xmax - Xmin for block 7 must be >= 2*delta(0.002 m) for type ABSORBER"},
        RefusalCase{"AbsorberOneCellHigh", kBlockAbsorber, 2, 6, 2, 3,
                    "Ymax - Ymin for block 7 must be >= 2*delta(0.002 m) for type ABSORBER"},
        RefusalCase{"AbsorberRightOfTheGrid", kBlockAbsorber, 30, 40, 2, 6,
                    "Xmax <= Xmin for block 7"},
        RefusalCase{"MagneticOneCellWide", kBlockMagnetic, 2, 3, 2, 6,
                    "Xmax - Xmin for block 7 must be >= delta(0.001 m) for type MAGNETIC"},
        RefusalCase{"MagneticReversed", kBlockMagnetic, 6, 2, 2, 6, "Xmax < Xmin for block 7"},
        RefusalCase{"AbsorberFarAway", kBlockAbsorber, 1e300, 2e300, 2, 6,
                    "Very big Xmin for block 7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Same message as BuildAcceptedBlock gives for a null entry.
TEST(WallBuilders, WithoutAnEntrySayTheEntryIsMissing) {
  MillimetreGrid g(10, 8);
  std::vector<BoundaryNode> nodes;
  BuildCircleMagnetic(nullptr, g.param, nodes, g.error);
  EXPECT_EQ(g.error.GetText(), "Init Diel Node pointer is NULL");
}

// Codes of hand-made outlines (3 x 3 blocks and crosses) at columns 1..5.
struct OutlineCase {
  const char* name;
  Rows shape;  // 'x' = node in the list, top row first, rows 3 .. 1
  Rows codes;
};

class OutlineCodesTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineCodesTest, FollowTheNeighboursAndDiagonals) {
  const OutlineCase c = GetParam();
  const int nX = 10;
  std::vector<BoundaryNode> nodes;
  // Shape row r is grid row 3 - r and string column col is grid column col + 1, so 'x' at
  // shape[0][4] becomes node 5 + 10 * 3 = 35.
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 5; ++col)
      if (c.shape[r][col] == 'x') nodes.push_back({(col + 1) + nX * (3 - r), 0, 0.0});
  // Only the codes are set here; the nodes and loads are given by the test.
  SetAbsorberNeighbourTypes(nodes, nX);
  EXPECT_EQ(CodeMap(nodes, nX, 1, 5, 1, 3), c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineCodesTest,
    ::testing::Values(OutlineCase{"FullSquareHasAnInside",
                                  {"xxx..", "xxx..", "xxx.."},
                                  {"12 13  9  .  .", "14 15 11  .  .", " 6  7  3  .  ."}},
                      OutlineCase{"MissingCornerMakesAnInnerCorner",
                                  {"xx...", "xxx..", "xxx.."},
                                  {"12  9  .  .  .", "14 22  9  .  .", " 6  7  3  .  ."}},
                      OutlineCase{"CrossLastMissingDiagonalWins",
                                  {".x...", "xxx..", ".x..."},
                                  {" .  8  .  .  .", " 4 24  1  .  .", " .  2  .  .  ."}},
                      OutlineCase{"IsolatedNodeIsHeldAtZero",
                                  {"....x", ".....", "....."},
                                  {" .  .  .  . 16", " .  .  .  .  .", " .  .  .  .  ."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three points with the last differing from the first trace two segments only.
TEST(PolygonAbsorber, IsAnOpenPolyline) {
  MillimetreGrid g(12, 10);
  BlockEntry e = MmEntry(5, kBlockAbsorber, 0, 0, 0, 0);
  e.pointsX = {3e-3, 7e-3, 3e-3};
  e.pointsY = {2e-3, 2e-3, 6e-3};
  std::vector<BoundaryNode> nodes;
  BuildPolygonAbsorber(&e, g.param, nodes, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  auto has = [&](int col, int row) {
    for (const auto& n : nodes)
      if (n.node == g.Node(col, row)) return true;
    return false;
  };
  // The base p0-p1 (rows 2, 3) and the slope p1-p2; no closing side at x = 3.
  EXPECT_TRUE(has(3, 2));
  EXPECT_TRUE(has(7, 3));
  EXPECT_TRUE(has(5, 6));
  EXPECT_FALSE(has(3, 5));
  // Repeating p0 closes it.
  e.pointsX.push_back(3e-3);
  e.pointsY.push_back(2e-3);
  BuildPolygonAbsorber(&e, g.param, nodes, g.error);
  EXPECT_TRUE(has(3, 5));
  // After closing, every node in the list carries a nonzero code.
  for (const auto& n : nodes) EXPECT_NE(n.code, 0);
}

TEST(PolygonAbsorber, RefusesTooFewPoints) {
  MillimetreGrid g(12, 10);
  BlockEntry e = MmEntry(5, kBlockAbsorber, 0, 0, 0, 0);
  e.pointsX = {3e-3, 7e-3};
  e.pointsY = {2e-3, 2e-3};
  std::vector<BoundaryNode> nodes;
  BuildPolygonMagnetic(&e, g.param, nodes, g.error);
  EXPECT_EQ(g.error.GetText(), "Init nXY < 3 for block ");
}

// Radius 2..4 mm around a centre 500 mm away misses every node; an empty list is not an error.
TEST(CircleAbsorber, WhollyOutsideTheGridIsEmptyWithoutMessage) {
  MillimetreGrid g(12, 10);
  BlockEntry e = MmEntry(6, kBlockAbsorber, 2, 4, 0, 0);
  e.coord[3] = 1.5;
  e.x0 = 0.5;  // half a metre to the right of the grid
  std::vector<BoundaryNode> nodes;
  BuildCircleAbsorber(&e, g.param, nodes, g.error);
  EXPECT_FALSE(g.error.IsError()) << g.error.GetText();
  EXPECT_TRUE(nodes.empty());
}

TEST(CircleAbsorber, SectorOutlineHasNoRepeatsAndOnlyOutlineCodes) {
  MillimetreGrid g(30, 30);
  BlockEntry e = MmEntry(6, kBlockAbsorber, 0, 8, 0, 0);
  e.coord[3] = 1.5707963267948966;  // angles in radians
  e.x0 = 10e-3;
  e.y0 = 10e-3;
  std::vector<BoundaryNode> nodes;
  BuildCircleAbsorber(&e, g.param, nodes, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  ASSERT_FALSE(nodes.empty());
  std::map<int64_t, int> seen;
  // Each node index must appear exactly once in the list.
  for (const auto& n : nodes) EXPECT_EQ(++seen[n.node], 1);
  // Rmin = 0: the inner arc is the centre itself; the outer arc passes
  // through (18, 10) and (10, 18).
  EXPECT_EQ(seen.count(g.Node(10, 10)), 1u);
  EXPECT_EQ(seen.count(g.Node(18, 10)), 1u);
  EXPECT_EQ(seen.count(g.Node(10, 18)), 1u);
  // (14, 14) is about 5.7 mm from the centre, under the 8 mm radius, so it lies inside the sector
  // and not on its outline.
  EXPECT_EQ(seen.count(g.Node(14, 14)), 0u);  // inside the sector
}

TEST(MagneticCorners, NextToTheSideEdgesBecomeEdges) {
  MillimetreGrid g(10, 8);  // X_MAX 11 mm
  const int nX = g.param.GetNX();
  // Columns 1 and 10 sit beside the side edges of the 12-column grid; column 5 is interior.
  std::vector<BoundaryNode> nodes = {{g.Node(10, 4), 3, 0}, {g.Node(10, 5), 9, 0},
                                     {g.Node(1, 4), 6, 0},  {g.Node(1, 5), 12, 0},
                                     {g.Node(5, 4), 3, 0},  {g.Node(5, 8), 9, 0}};
  SetMagneticCornerTypes(nodes, g.param);
  std::vector<int> codes;
  for (const auto& n : nodes) codes.push_back(n.code);
  // Codes 3 and 6 become 7 and codes 9 and 12 become 13 beside the edges, while the interior pair
  // keeps 3 and 9; nX is printed on failure.
  EXPECT_EQ(codes, (std::vector<int>{7, 13, 7, 13, 3, 9})) << nX;
}

TEST(WaveAdmittance, OfTheVacuumTendsToSqrt2OnFineGrids) {
  // sqrt(2) * (1 - O(g^2)) with g about 1.5e-3 here and 1.5e-2 below.
  EXPECT_NEAR(GetWaveAdmittance(0, 1e8, 1e-3), std::sqrt(2.0), 1e-5);
  EXPECT_GT(std::fabs(GetWaveAdmittance(0, 1e9, 1e-3) - std::sqrt(2.0)), 1e-5);
  // A dielectric node: q = (|W|/2 + 2) cos g - 1 - W/2 inside [-1, 1].
  const double w = 12, g = std::sqrt(2.0) * 3.141592653589 * 1e-3 * 1e10 / 299792458;
  const double q = (w / 2 + 2) * std::cos(g) - 1 - w / 2;
  EXPECT_NEAR(GetWaveAdmittance(w, 1e10, 1e-3), std::sqrt(1 - q * q) / std::sin(g), 1e-12);
}

TEST(AbsorberLoads, FollowTheMediumAndCountNodesWithoutAWave) {
  testing::TestGrid<XModeTraits> grid(6, 6, 1e-3, 1e10);
  // Column 1 vacuum, column 2 eps addition 3, column 3 a dense plasma.
  double* g = grid.medium.SumColumn(0);
  double* n = grid.medium.SumColumn(1);
  for (int row = 0; row < 6; ++row) {
    g[grid.Node(2, row)] = 3;
    n[grid.Node(3, row)] = 1e24;
  }
  // Convert must succeed before the loads are read, since SetAbsorberLoads uses the converted
  // medium.
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();
  const double vacuum = VacuumLoad(1e10, 1e-3);
  std::vector<BoundaryNode> nodes = {{grid.Node(1, 2), 14, vacuum},
                                     {grid.Node(2, 2), 14, vacuum},
                                     {grid.Node(3, 2), 14, vacuum},
                                     {-1, 14, vacuum}};
  // Only the plasma node counts as without a wave; the node -1 is not counted.
  EXPECT_EQ(SetAbsorberLoads(nodes, grid.medium, 1e10, 1e-3), 1);
  EXPECT_EQ(nodes[0].load, vacuum);
  // After Convert the eps addition 3 appears as the admittance argument 12.
  EXPECT_EQ(nodes[1].load, GetWaveAdmittance(12, 1e10, 1e-3));
  // The plasma node keeps the vacuum load although it is counted above.
  EXPECT_EQ(nodes[2].load, vacuum);
  // The warning names the count given, here 1.
  EXPECT_EQ(NonPropagatingAbsorberWarning(1).substr(0, 20), "WARNING: 1 absorber ");
}

}  // namespace
}  // namespace kor::core
