// Node lists and fill weights of the block shapes on a small grid, against
// hand-computed tables (grid X 0..10, Y 0..5, DELTA 1 m: node = column +
// 11 * row).

#include <cmath>

#include "solver/core/blocks/block_lattice.h"
#include "solver/core/blocks/block_outline.h"
#include "solver/core/blocks/block_raster.h"
#include "solver/core/blocks/block_shape.h"
#include "solver/core/blocks/tests/block_test_fixture.h"

using namespace kor;
using namespace kor::core;

namespace {

constexpr double kPi = 3.141592653589793;

TEST_F(BlockTest, BoxNotAlignedWithTheGrid) {
  // x 1.3 .. 3.3, y 0.6 .. 2.2: columns at x 1.3, 2.3, 3.3 (nodes 1, 2, 3),
  // rows at y 0.6, 1.6 (rows 1, 2); both rows are edges.
  CKorVXH_BlockList* e = Add(1, "RECT_MOVE 2; 1.3; 3.3; 0.6; 2.2;\n", 0, 0);
  CKorVXHNodeDiel block;
  block.blockNumber = 1;
  block.BuildRectDiel(e, param_, folder_);
  ASSERT_FALSE(block.error.IsError()) << block.error.GetText();
  const NodeWeights expected = {{12, 0.25}, {23, 0.25}, {13, 0.5},
                                {24, 0.5},  {14, 0.25}, {25, 0.25}};
  EXPECT_EQ(ListOf(block), expected);
}

TEST_F(BlockTest, BoxWeightsThreeByThreeAndSingleColumn) {
  CKorVXHNodeDiel block;
  block.BuildRectDiel(Add(1, "RECT_MOVE 2; 0; 2; 0; 2;\n", 4, 1), param_, folder_);
  const NodeWeights square = {{15, 0.25}, {26, 0.5},  {37, 0.25}, {16, 0.5}, {27, 1.0},
                              {38, 0.5},  {17, 0.25}, {28, 0.5},  {39, 0.25}};
  EXPECT_EQ(ListOf(block), square);
  // A box beyond X_MAX clipped to the last column: 0.125 at the ends.
  CKorVXHNodeDiel column;
  column.BuildRectDiel(Add(2, "RECT_MOVE 2; 0; 3; 0; 2;\n", 10, 1), param_, folder_);
  const NodeWeights single = {{21, 0.125}, {32, 0.25}, {43, 0.125}};
  EXPECT_EQ(ListOf(column), single);
}

TEST_F(BlockTest, FullCircleBetweenTheNodes) {
  // Rmax 2.5 around (5, 3): samples at half cells; the 4 x 4 samples with
  // |u|, |v| <= 1.5 are in. Neighbour counts give 0.25 at the corners, 0.5
  // on the sides, 1 inside. Samples at v = 2.5 lie beyond Y_MAX.
  CKorVXH_BlockList* e = Add(1, "CIRCLE_MOVE 2; 0; 2.5; 0; 1;\n", 5, 3);
  e->SetYmax(kFullTurnLimit);
  CKorVXHNodeDiel block;
  block.BuildCircleDiel(e, param_);
  ASSERT_FALSE(block.error.IsError()) << block.error.GetText();
  NodeWeights expected;
  const double side[4] = {0.25, 0.5, 0.5, 0.25};
  const double middle[4] = {0.5, 1.0, 1.0, 0.5};
  for (int c = 4; c <= 7; ++c) {
    for (int r = 2; r <= 5; ++r) {
      const bool edgeColumn = c == 4 || c == 7;
      expected.emplace_back(c + 11 * r, edgeColumn ? side[r - 2] : middle[r - 2]);
    }
  }
  EXPECT_EQ(ListOf(block), expected);
}

TEST_F(BlockTest, SectorClippedByTheGridEdge) {
  // Left half ring Rmin 0.5, Rmax 2.5 around (1, 3); the column u = -2
  // lies beyond X_MIN and is clipped away.
  CKorVXH_BlockList* e = Add(1, "CIRCLE_MOVE 2; 0.5; 2.5; 0; 1;\n", 1, 3);
  e->SetYmin(kPi / 2);
  e->SetYmax(3 * kPi / 2);
  CKorVXHNodeDiel block;
  block.BuildCircleDiel(e, param_);
  ASSERT_FALSE(block.error.IsError()) << block.error.GetText();
  const NodeWeights expected = {{22, 0.5}, {33, 1.0}, {44, 1.0}, {55, 0.5}, {12, 1.0},
                                {23, 0.5}, {34, 0.5}, {45, 0.5}, {56, 0.5}};
  EXPECT_EQ(ListOf(block), expected);
}

TEST_F(BlockTest, ConcavePolygonFromItsOuterCorner) {
  // An L drawn from (4, 0): the fan from that point also covers (2, 2),
  // which lies outside the L (on the fan edge from (4, 0) to (1, 3)).
  CKorVXH_BlockList* e =
      Add(1, "POLYGON_STAT 2;\nL 4;0;\nL 4;1;\nL 1;1;\nL 1;3;\nL 0;3;\nL 0;0;\n", 1, 1);
  CKorVXHNodeDiel block;
  block.BuildPolygonDiel(e, param_);
  ASSERT_FALSE(block.error.IsError()) << block.error.GetText();
  const NodeWeights expected = {{12, 0.25}, {23, 0.5}, {34, 0.5},  {45, 0.25}, {13, 0.5},
                                {24, 1.0},  {35, 0.5}, {46, 0.25}, {14, 0.5},  {25, 0.5},
                                {15, 0.5},  {26, 0.5}, {16, 0.25}, {27, 0.25}};
  EXPECT_EQ(ListOf(block), expected);
  const double px[] = {4, 4, 1, 1, 0, 0}, py[] = {0, 1, 1, 3, 3, 0};
  const PolygonShape fan(1, 1, px, py, 6, PolygonShape::Cover::kFan);
  EXPECT_TRUE(fan.Contains(2, 2));
  const PolygonShape tiled(1, 1, px, py, 6);
  EXPECT_FALSE(tiled.Contains(2, 2));
}

// Every covered sample of a shape, with its weight.
template <class Shape>
std::vector<std::tuple<int, int, int64_t, double>> Cover(const Shape& shape,
                                                         const CKorVXH_IndanParam& param) {
  std::vector<std::tuple<int, int, int64_t, double>> out;
  ClippedBox box;
  if (ClipToGrid(shape.Bounds(), param, box) != ClipFailure::kNone) return out;
  BlockLattice lattice;
  EXPECT_TRUE(BuildBlockLattice(box, Shape::kLocalSamples, 0.3, 0.7, param, lattice));
  ForEachCoveredSample(shape, lattice, [&](int j, int k, int64_t n, double w) {
    out.emplace_back(j, k, n, w);
    return true;
  });
  return out;
}

TEST_F(BlockTest, ConvexPolygonsCoverTheFansNodes) {
  struct Case {
    std::vector<double> x, y;
  } cases[] = {
      {{0, 4, 0}, {0, 0, 3}},
      {{0, 3, 3, 0}, {0, 0, 3, 3}},
      {{0, 3, 3, 0}, {3, 3, 0, 0}},  // clockwise
      {{2, 4.5, 3.7, 1.1, 0.2}, {0.1, 1.3, 3.9, 4.2, 1.8}},
      {{0, 1, 2, 3, 3, 0}, {0, 0, 0, 0, 2, 2}},  // collinear points on one side
      {{1, 5.5, 6, 1.5}, {0.2, 1.7, 4.4, 2.9}},
      {{-2, 12, 12, -2}, {-1, -1, 7, 7}},  // beyond the grid on every side
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.x.size());
    const PolygonShape fan(0.3, 0.7, c.x.data(), c.y.data(), n, PolygonShape::Cover::kFan);
    const PolygonShape tiled(0.3, 0.7, c.x.data(), c.y.data(), n);
    const auto fanCover = Cover(fan, param_);
    EXPECT_FALSE(fanCover.empty());
    EXPECT_EQ(fanCover, Cover(tiled, param_)) << "polygon of " << n << " points";
  }
}

TEST_F(BlockTest, WeightsOfNeighbourCountsAndAngles) {
  EXPECT_EQ(GetNodeWeight(4), 1.0);
  EXPECT_EQ(GetNodeWeight(3), 0.5);
  EXPECT_EQ(GetNodeWeight(2), 0.25);
  EXPECT_EQ(GetNodeWeight(1), 1.0);
  EXPECT_EQ(GetNodeWeight(0), 1.0);
  EXPECT_DOUBLE_EQ(NormalizedAtan2(-1, 0), -kPi / 2 + 6.283185307178);
  double a = 0.0, b = 6.283185307180586;
  RingSectorShape::WrapAngles(a, b);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 6.283185307180586);  // the largest end angle stays a full turn
  a = 7.0;
  b = 7.0;
  RingSectorShape::WrapAngles(a, b);
  EXPECT_DOUBLE_EQ(a, 7.0 - 6.283185307178);
  EXPECT_DOUBLE_EQ(b, 7.0 - 6.283185307179586);
}

TEST_F(BlockTest, ShapeBesideTheGridIsAnEmptyBlock) {
  for (const char* text : {"RECT_STAT 2; 1; 2; 0; 1;\n", "CIRCLE_STAT 2; 0; 1; 0; 6.28;\n",
                           "RECT_STAT METAL; 1; 2; 0; 1;\n"}) {
    CKorVXH_BlockList* e = Add(1, text, 20, 2);
    const CKorVXHNodeDiel& block = BuildBlock(e);
    EXPECT_FALSE(error_.IsError()) << text << error_.GetText();
    EXPECT_EQ(block.nodeCount, 0);
    EXPECT_EQ(e->GetNodeCount(), kBlockRecordBytes);
    list_.Clear();
  }
  for (int64_t n = 0; n < medium_.NodeCount(); ++n) EXPECT_EQ(medium_.SumColumn(0)[n], 0.0);
}

TEST_F(BlockTest, MetalBoxOutlineKeepsItsDoubledCorners) {
  // 4 x 3 nodes at columns 2..5, rows 1..3.
  const CKorVXHNodeDiel& block = BuildBlock(Add(1, "RECT_STAT METAL; 0; 3; 0; 2;\n", 2, 1));
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  std::vector<int64_t> nodes;
  for (int64_t i = 0; i < block.nodeCount; ++i) nodes.push_back(block.nodes[i].node);
  const std::vector<int64_t> expected = {13, 14, 15, 16, 35, 36, 37, 38, 13, 24, 16, 27};
  EXPECT_EQ(nodes, expected);
  EXPECT_EQ(block.nodes[0].code, kBlockMetal);
}

TEST_F(BlockTest, MetalPolylineStaircase) {
  // (0,0) -> (5,0) -> (5,5) linked at (1,0): the end point and the closing
  // edge are not placed.
  CKorVXHNodeDiel block;
  block.BuildPolygonMetal(Add(1, "POLYGON_STAT METAL;\nL 0;0;\nL 5;0;\nL 5;5;\n", 1, 0), param_);
  ASSERT_FALSE(block.error.IsError()) << block.error.GetText();
  std::vector<int64_t> nodes;
  for (int64_t i = 0; i < block.nodeCount; ++i) nodes.push_back(block.nodes[i].node);
  const std::vector<int64_t> expected = {1, 2, 3, 4, 5, 6, 17, 28, 39, 50};
  EXPECT_EQ(nodes, expected);
}

TEST_F(BlockTest, DiagonalStaircaseTakesOneAxisAtATime) {
  std::vector<std::pair<double, double>> points;
  ForEachStaircasePoint(0, 0, 2, -3, 1.0, [&](double x, double y) { points.emplace_back(x, y); });
  // Major axis y (M = 3), minor x (m = 2): M + m = 5 points, each one step
  // from the previous one; the end point (2, -3) is left out.
  const std::vector<std::pair<double, double>> expected = {
      {0, 0}, {0, -1}, {0, -2}, {1, -2}, {1, -3}};
  EXPECT_EQ(points, expected);
}

TEST_F(BlockTest, MetalSectorOfRadiusZeroHasItsInnerArcAtTheLink) {
  CKorVXH_BlockList* e = Add(1, "CIRCLE_STAT METAL; 0; 2; 0; 1;\n", 5, 2);
  e->SetYmin(0);
  e->SetYmax(kPi / 2);
  CKorVXHNodeDiel block;
  block.BuildCircleMetal(e, param_);
  ASSERT_FALSE(block.error.IsError()) << block.error.GetText();
  ASSERT_GE(block.nodeCount, 6);
  // Radial edges: (5,2) -> (7,2) and (5,2) -> (5,4), end points left out.
  EXPECT_EQ(block.nodes[0].node, 27);
  EXPECT_EQ(block.nodes[1].node, 28);
  EXPECT_EQ(block.nodes[2].node, 27);
  EXPECT_EQ(block.nodes[3].node, 38);
  // The inner arc: two points at the link position.
  EXPECT_EQ(block.nodes[4].node, 27);
  EXPECT_EQ(block.nodes[5].node, 27);
}

}  // namespace
