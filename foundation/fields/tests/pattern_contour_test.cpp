/*
 * Checks the border-frame geometry of a pattern contour on node grids: the band layout and cell
 * numbering from ComputeBorderFrame, the walk over the frame's nodes, empty frames from inverted,
 * far-off or NaN contours, the order in which CheckPatternContour reports its messages, and how
 * ApplyDefaultPatternContour fills only unset bounds.
 */
#include "foundation/fields/pattern_contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace kor;

namespace {

PatternGrid Grid(int nX, int nY) {
  // Only the node counts vary between the tests that use this helper; the spacing of 0.5 and the
  // two coordinates stay fixed.
  return PatternGrid{nX, nY, 0.5, -3.0, 2.0};
}

}  // namespace

TEST(PatternContour, DefaultContourFrameOnAHundredNodeGrid) {
  BorderFrame frame = ComputeBorderFrame(PatternContour{}, Grid(100, 60));
  // Width counts nodes inclusively, 91 − 9 + 1 = 83; innerCount is jMax − jMin − 4 = 38, and
  // cellCount is six rows of width plus six side cells per inner count, 6·(83 + 38).
  EXPECT_EQ(frame.iMin, 9);
  EXPECT_EQ(frame.iMax, 91);
  EXPECT_EQ(frame.width, 83);
  EXPECT_EQ(frame.jMin, 9);
  EXPECT_EQ(frame.jMax, 51);
  EXPECT_EQ(frame.innerCount, 51 - 9 - 4);
  EXPECT_EQ(frame.cellCount, 6 * (83 + 38));
}

// The cell table, written out for a 7 × 8 node frame (w = 7, n = 3):
// bottom rows at 0..20, top rows at 21..41, sides from 42 and from 51.
TEST(PatternContour, CellsFollowTheDocumentedLayout) {
  PatternGrid grid{40, 40, 1.0, 0.0, 0.0};
  // iMin = 11 − 1 = 10, iMax = 15 + 1 = 16; jMin = 5 − 1 = 4, jMax = 10 + 1 = 11.
  BorderFrame frame = ComputeBorderFrame(PatternContour{11, 15, 5, 10}, grid);
  ASSERT_EQ(frame.width, 7);
  ASSERT_EQ(frame.innerCount, 3);
  ASSERT_EQ(frame.cellCount, 60);
  // Bottom band cells are (j − jMin)·w + (i − iMin), so (10, 6) gives 2·7 + 0 = 14; the top band
  // starts at 3w = 21 on row jMax − 2; the left band is 6w + 3r + (i − iMin) with r = j − 7, so
  // (12, 7) gives 44; (13, 7) lies between the side bands.
  struct Case {
    int i, j;
    int64_t cell;
  } cases[] = {
      {10, 4, 0},  {16, 4, 6},   {10, 6, 14},  {16, 6, 20},  // bottom band
      {10, 9, 21}, {16, 11, 41},                             // top band
      {10, 7, 42}, {12, 7, 44},  {10, 8, 45},                // left band, r = 0, 1
      {14, 7, 51}, {16, 7, 53},  {16, 8, 56},                // right band: 6w + 3n + 3r + k
      {13, 7, -1}, {9, 7, -1},   {10, 12, -1}, {17, 4, -1},  // inside and outside
  };
  for (const Case& c : cases) EXPECT_EQ(frame.CellOf(c.i, c.j), c.cell) << c.i << "," << c.j;
  // The walk reaches each node of the frame once, at its own cell.
  std::set<int64_t> cells, nodes;
  for (const BorderFrame::Point& p : frame.walk) {
    // Nodes are numbered row by row, node = j·nX + i.
    const int i = static_cast<int>(p.node % grid.nX), j = static_cast<int>(p.node / grid.nX);
    EXPECT_EQ(frame.CellOf(i, j), p.cell);
    cells.insert(p.cell);
    nodes.insert(p.node);
  }
  // Six band rows of seven nodes, plus two middle rows (j = 7 and 8) with three left and three
  // right nodes each: 42 + 12 = 54.
  EXPECT_EQ(frame.walk.size(), 7u * 6 + 6u * 2);
  EXPECT_EQ(cells.size(), frame.walk.size());
  EXPECT_EQ(nodes.size(), frame.walk.size());
}

TEST(PatternContour, InvertedOrOutsideContourHasNoCells) {
  // Defaults on 15 nodes: iMin = 9, iMax = 6.
  BorderFrame small = ComputeBorderFrame(PatternContour{}, Grid(15, 15));
  EXPECT_EQ(small.cellCount, 0);
  EXPECT_TRUE(small.walk.empty());
  EXPECT_EQ(small.CellOf(7, 7), -1);
  // Bounds far beyond the grid give no cells; the NaN contour is only required to keep every
  // walked node inside the 50 × 50 grid.
  BorderFrame outside = ComputeBorderFrame(PatternContour{1e30, 2e30, -1e30, 1e30}, Grid(50, 50));
  EXPECT_EQ(outside.cellCount, 0);
  BorderFrame nan = ComputeBorderFrame(PatternContour{std::nan(""), 1, 1, 2}, Grid(50, 50));
  for (const BorderFrame::Point& p : nan.walk) EXPECT_LT(p.node, 50 * 50);
}

TEST(PatternContour, ChecksInTheirOrder) {
  PatternGrid grid{40, 40, 1.0, 0.0, 0.0};
  const std::string prefix = "Isn't correct data for make directional pattern data file: ";
  struct Case {
    PatternContour contour;
    double frequency;
    double delta;
    std::string error;
  } cases[] = {
      {{10, 30, 10, 30}, 1e9, 1.0, ""},
      {{9, 31, 9, 31}, 1e9, 1.0, ""},
      {{8.9, 30, 10, 30}, 1e9, 1.0, prefix + "dDirPatXmin < dXmin+9*delta "},
      {{10, 31.1, 10, 30}, 1e9, 1.0, prefix + "dDirPatXmax > dXmax-9*delta "},
      {{10, 30, 8, 30}, 1e9, 1.0, prefix + "dDirPatYmin < dYmin+9*delta "},
      {{10, 30, 10, 32}, 1e9, 1.0, prefix + "dDirPatYmax > dYmax-9*delta "},
      {{10, 30, 10, 30}, 0.0, 1.0, prefix + "Frequency (0) < 1.17549e-38"},
      {{0, 0, 0, 0}, 1e9, 0.0, prefix + "Delta (0) < 1.17549e-38"},
  };
  // Each case breaks at most one check, so the expected message shows which check runs first;
  // edges equal to a limit (9 and 31) pass, and with delta 0 the limits collapse, so the all-zero
  // contour passes all four bound checks and only the delta check fires.
  for (const Case& c : cases) {
    grid.delta = c.delta;
    EXPECT_EQ(CheckPatternContour(c.contour, grid, c.frequency), c.error);
  }
}

TEST(PatternContour, DefaultsFillOnlyUnsetValues) {
  // x1 holds kContourUnset and y1 a value below the unset threshold; x2 and y2 are ordinary values
  // that must stay.
  PatternContour contour{kContourUnset, 7.0, -3.1e38, -3.0e38};
  ApplyDefaultPatternContour(contour, PatternGrid{50, 30, 0.25, 1.0, -2.0});
  // An unset lower bound becomes the grid's x start (1.0) plus ten steps of 0.25.
  EXPECT_EQ(contour.x1, 1.0 + 2.5);
  EXPECT_EQ(contour.x2, 7.0);
  EXPECT_EQ(contour.y1, -2.0 + 2.5);  // below −3.0625e38 counts as unset
  EXPECT_EQ(contour.y2, -3.0e38);     // above it is a value
}
