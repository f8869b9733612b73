// Block outlines, checked against corners worked out by hand from the
// edge-strip and arc-box rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "field_viewer/kor_boundary_tpl.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "foundation/sections/block_list.h"

using namespace kor;

namespace {

using viewer_test::BlockText;

// Strip width handed to BuildFromBlock; every expected corner below sits kDelta / 2 = 0.0005 off
// an edge.
constexpr double kDelta = 0.001;
constexpr double kTolerance = 1e-12;

// A block list read from its text form.
std::unique_ptr<CKorVXH_BlockList> ListOf(const std::vector<BlockText>& blocks) {
  std::string text = viewer_test::BlockListText(blocks);
  text = text.substr(text.find('\n') + 1);  // the reader starts after "#BlockListBegin"
  auto list = std::make_unique<CKorVXH_BlockList>();
  // fmemopen reads text in place, so text must stay alive until fclose below.
  std::FILE* stream = fmemopen(text.data(), text.size(), "r");
  CKorLibError error;
  // Errors fail the test through EXPECT but do not stop it, so the list is returned either way.
  list->ReadBlockList(stream, error);
  EXPECT_FALSE(error.IsError()) << error.GetText();
  if (stream) std::fclose(stream);
  return list;
}

// Corners in the order of the GetCellX1..X4 and GetCellY1..Y4 arrays.
struct Corners {
  double x1, y1, x2, y2, x3, y3, x4, y4;
};

void ExpectCell(const CKorBoundaryTpl& o, int k, const Corners& c) {
  SCOPED_TRACE(testing::Message() << "cell " << k);
  // An ASSERT in a helper returns only from the helper, so the caller goes on after a missing
  // cell.
  ASSERT_LT(k, o.GetCellCount());
  EXPECT_NEAR(o.GetCellX1()[k], c.x1, kTolerance);
  EXPECT_NEAR(o.GetCellY1()[k], c.y1, kTolerance);
  EXPECT_NEAR(o.GetCellX2()[k], c.x2, kTolerance);
  EXPECT_NEAR(o.GetCellY2()[k], c.y2, kTolerance);
  EXPECT_NEAR(o.GetCellX3()[k], c.x3, kTolerance);
  EXPECT_NEAR(o.GetCellY3()[k], c.y3, kTolerance);
  EXPECT_NEAR(o.GetCellX4()[k], c.x4, kTolerance);
  EXPECT_NEAR(o.GetCellY4()[k], c.y4, kTolerance);
}

void ExpectArrow(const CKorTopSize& a, double x1, double y1, double x2, double y2, double length) {
  EXPECT_NEAR(a.GetX1(), x1, kTolerance);
  EXPECT_NEAR(a.GetY1(), y1, kTolerance);
  EXPECT_NEAR(a.GetX2(), x2, kTolerance);
  EXPECT_NEAR(a.GetY2(), y2, kTolerance);
  EXPECT_NEAR(a.GetLength(), length, kTolerance);
}

// With an error pointer the error text is handed back instead of failing the test, for blocks that
// are meant to fail.
CKorBoundaryTpl Outline(const BlockText& block, std::string* error = nullptr) {
  auto list = ListOf({block});
  CKorBoundaryTpl outline;
  CKorLibError e;
  outline.BuildFromBlock(list.get(), e, kDelta);
  if (error)
    *error = e.GetText();
  else
    EXPECT_FALSE(e.IsError()) << e.GetText();
  return outline;
}

TEST(BoundaryOutline, RectangleAtTheOrigin) {
  // Judging by the corners, x0 = 0, width 0.01, y0 = 0, height 0.005; the seventh field gives
  // block number 1 and the ninth kind 101. Cell 0 is the left edge x = 0, widened to
  // -0.0005..0.0005 and stretched to y = -0.0005..0.0055.
  const CKorBoundaryTpl o = Outline({"RECT_STAT ", "METAL", "0 0.01 0 0 0.005 0 1 0 101 0", {}});
  EXPECT_EQ(o.GetKind(), 101);
  ASSERT_EQ(o.GetCellCount(), 4);
  ExpectCell(o, 0, {-0.0005, -0.0005, -0.0005, 0.0055, 0.0005, 0.0055, 0.0005, -0.0005});
  ExpectCell(o, 1, {-0.0005, 0.0045, -0.0005, 0.0055, 0.0105, 0.0055, 0.0105, 0.0045});
  ExpectCell(o, 2, {0.0095, -0.0005, 0.0095, 0.0055, 0.0105, 0.0055, 0.0105, -0.0005});
  ExpectCell(o, 3, {-0.0005, -0.0005, -0.0005, 0.0005, 0.0105, 0.0005, 0.0105, -0.0005});
  ASSERT_EQ(o.GetExtraSizeCount(), 2);
  ExpectArrow(o.GetExtraSizes()[0], 0, 0, 0, 0.005, 0.005);
  ExpectArrow(o.GetExtraSizes()[1], 0, 0.005, 0.01, 0.005, 0.01);
}

TEST(BoundaryOutline, LinkPositionMovesCellsAndExtraArrows) {
  // x0 = 0.002 and y0 = 0.003 shift cell 0 of the rectangle above: x 0.0015..0.0025, y
  // 0.0025..0.0085.
  const CKorBoundaryTpl o = Outline({"RECT_MOVE ", "3", "0.002 0.01 0 0.003 0.005 0 4 0 0 0", {}});
  EXPECT_EQ(o.GetKind(), 0);
  EXPECT_EQ(o.GetBlockNumber(), 4);
  ExpectCell(o, 0, {0.0015, 0.0025, 0.0015, 0.0085, 0.0025, 0.0085, 0.0025, 0.0025});
  ExpectArrow(o.GetExtraSizes()[0], 0.002, 0.003, 0.002, 0.008, 0.005);
  // The link arrows run from the origin and stay where they are.
  ExpectArrow(o.GetSizeX(), 0, 0.003, 0.002, 0.003, 0.002);
  ExpectArrow(o.GetSizeY(), 0, 0, 0, 0.003, 0.003);
}

TEST(BoundaryOutline, Polygons) {
  // Edges (0,0)→(0.003,0.004) of length 0.005, then (0.003,0.004)→(0.006,0), then the closing
  // (0.006,0)→(0,0) of length 0.006.
  const std::vector<std::string> triangle{"0 0", "0.003 0.004", "0.006 0"};
  std::string error;
  const CKorBoundaryTpl dielectric =
      Outline({"POLYGON_STAT ", "2", "0 0 0 0 0 0 1 0 0 3", triangle});
  ASSERT_EQ(dielectric.GetCellCount(), 3);
  ASSERT_EQ(dielectric.GetExtraSizeCount(), 3);
  // |dy| > |dx|: the strip stands on the edge's end points.
  ExpectCell(dielectric, 0, {-0.0005, -0.0005, 0.0025, 0.0045, 0.0035, 0.0045, 0.0005, -0.0005});
  ExpectArrow(dielectric.GetExtraSizes()[0], 0, 0, 0.003, 0.004, 0.005);
  ExpectArrow(dielectric.GetExtraSizes()[2], 0.006, 0, 0, 0, 0.006);
  // The closing edge (0.006, 0) → (0, 0): |dy| <= |dx|.
  ExpectCell(dielectric, 2, {0.0055, -0.0005, 0.0055, 0.0005, 0.0005, 0.0005, 0.0005, -0.0005});

  const CKorBoundaryTpl metal =
      Outline({"POLYGON_STAT ", "METAL", "0 0 0 0 0 0 1 0 101 3", triangle});
  // The metal triangle gives one cell fewer than the dielectric one but still one arrow per edge.
  EXPECT_EQ(metal.GetCellCount(), 2);
  EXPECT_EQ(metal.GetExtraSizeCount(), 3);

  const CKorBoundaryTpl line =
      Outline({"POLYGON_MOVE ", "METAL", "0 0 0 0 0 0 1 0 101 2", {"0 0", "0.003 0.004"}}, &error);
  EXPECT_EQ(error, "memory allocation in BlockList Tpl array");
  EXPECT_EQ(line.GetCellCount(), 0);
  EXPECT_EQ(line.GetExtraSizeCount(), 0);
}

// Box spanned by the arc points at angles a and b on radius r around the origin.
Corners ArcBox(double r, double a, double b) {
  return {r * std::cos(a), r * std::sin(a), r * std::cos(a), r * std::sin(b),
          r * std::cos(b), r * std::sin(b), r * std::cos(b), r * std::sin(a)};
}

TEST(BoundaryOutline, QuarterCircle) {
  // u = int(pi/2 * 0.01 / 0.001 + 0.5) = int(16.208) = 16: 17 cells.
  const CKorBoundaryTpl o =
      Outline({"CIRCLE_STAT ", "METAL", "0.001 0.01 0 0.002 1.5707963267948966 0 1 0 101 0", {}});
  ASSERT_EQ(o.GetCellCount(), 17);
  ASSERT_EQ(o.GetExtraSizeCount(), 1);
  // Step s = (pi/2) / 16, so cell 0 spans angles 0..s, moved by the centre (0.001, 0.002).
  const double s = std::numbers::pi / 2 / 16;
  Corners first = ArcBox(0.01, 0, s);
  for (double* x : {&first.x1, &first.x2, &first.x3, &first.x4}) *x += 0.001;
  for (double* y : {&first.y1, &first.y2, &first.y3, &first.y4}) *y += 0.002;
  ExpectCell(o, 0, first);
  // The last cell sits at the end angle with no size.
  EXPECT_NEAR(o.GetCellX1()[16], o.GetCellX3()[16], 1e-9);
  EXPECT_NEAR(o.GetCellY1()[16], o.GetCellY3()[16], 1e-9);
  // The radius arrow rises from the centre by Rmax = 0.01.
  ExpectArrow(o.GetExtraSizes()[0], 0.001, 0.002, 0.001, 0.012, 0.01);
}

TEST(BoundaryOutline, RingSector) {
  // u = 16, v = int(pi/2 * 0.004 / 0.001 + 0.5) = int(6.78) = 6: u + v + 3 cells.
  const CKorBoundaryTpl o =
      Outline({"CIRCLE_STAT ", "2", "0 0.01 0.004 0 1.5707963267948966 0 1 0 0 0", {}});
  ASSERT_EQ(o.GetCellCount(), 16 + 6 + 3);
  ASSERT_EQ(o.GetExtraSizeCount(), 2);
  // Arrows for the outer radius 0.01 and the inner radius 0.004, the latter drawn below the
  // origin.
  ExpectArrow(o.GetExtraSizes()[0], 0, 0, 0, 0.01, 0.01);
  ExpectArrow(o.GetExtraSizes()[1], 0, -0.004, 0, 0, 0.004);
  // Cell u + 1: the radial edge at the start angle, (0.01, 0) → (0.004, 0).
  ExpectCell(o, 17, {0.0095, -0.0005, 0.0095, 0.0005, 0.0045, 0.0005, 0.0045, -0.0005});
  // Cell u + 3: the first inner box, step pi/2 / 5.
  ExpectCell(o, 19, ArcBox(0.004, 0, std::numbers::pi / 2 / 5));
}

TEST(BoundaryOutline, InputsAndUnknownKeywords) {
  // Vertical strip at x = 0.04 from y = 0 to 0.02, widened by 0.0005 to each side and stretched by
  // 0.0005 past each end.
  const CKorBoundaryTpl left = Outline({"INPUT_X ", "", "0.04 0.02 0 0 3e-09 0 2 0 103 0", {}});
  ASSERT_EQ(left.GetCellCount(), 1);
  ExpectCell(left, 0, {0.0395, -0.0005, 0.0395, 0.0205, 0.0405, 0.0205, 0.0405, -0.0005});
  ExpectArrow(left.GetExtraSizes()[0], 0.04, 0, 0.04, 0.02, 0.02);

  // Horizontal strip at y = 0.02 from x = 0.001 to 0.005, extended by 0.0005 past each end.
  const CKorBoundaryTpl top = Outline({"INPUT_Y ", "", "0 0.005 0.001 0.02 3e-09 0 3 0 104 0", {}});
  ExpectCell(top, 0, {0.0005, 0.0195, 0.0005, 0.0205, 0.0055, 0.0205, 0.0055, 0.0195});
  ExpectArrow(top.GetExtraSizes()[0], 0.001, 0.02, 0.005, 0.02, 0.004);

  const CKorBoundaryTpl unknown =
      Outline({"RECT_STAT_N ", "1e18", "0.003 0.01 0 0.002 0.005 0 5 0 102 0", {}});
  EXPECT_EQ(unknown.GetCellCount(), 0);
  EXPECT_EQ(unknown.GetCellX1(), nullptr);
  EXPECT_EQ(unknown.GetExtraSizeCount(), 0);
  ExpectArrow(unknown.GetSizeX(), 0, 0.002, 0.003, 0.002, 0.003);
}

TEST(BoundaryOutline, CircleDataThatCannotBeOutlined) {
  struct Case {
    const char* name;
    const char* numbers;  // x0 Rmax Rmin y0 FImax FImin ...
    const char* error;
  };
  // Each message carries the cell count. A solid circle has u + 1 cells (17 above), so a start
  // angle above the end gives u = int(-15.208) = -15 and -15 + 1 = -14.
  const Case cases[] = {
      // v = int(pi/2 * -0.004 / 0.001 + 0.5) = -5: 16 - 5 + 3 = 14.
      {"negative Rmin", "0 0.01 -0.004 0 1.5707963267948966 0 1 0 101 0",
       "error data for circle Block, nPoint = 14"},
      {"huge Rmax", "0 1e300 0 0 1.5707963267948966 0 1 0 101 0",
       "error data for circle Block, nPoint = 2147483647"},
      {"end angle before the start", "0 0.01 0 0 0 1.5707963267948966 1 0 101 0",
       "error data for circle Block, nPoint = -14"},
      {"Rmax not a number", "0 nan 0 0 1 0 1 0 101 0", "error data for circle Block, nPoint = 0"},
      // u = -2, v = 100: a count of 101 that would start the ring at cell -1.
      {"u below 0 with a count above 0", "0 -0.003 0.1 0 1 0 1 0 101 0",
       "error data for circle Block, nPoint = 101"},
  };
  // Each case must yield its text and an outline without cells.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const CKorBoundaryTpl o = Outline({"CIRCLE_STAT ", "METAL", c.numbers, {}}, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(o.GetCellCount(), 0);
  }
  // A sector without sweep is one box of no size.
  const CKorBoundaryTpl flat = Outline({"CIRCLE_STAT ", "METAL", "0 0.01 0 0 1 1 1 0 101 0", {}});
  // Equal angles give u = 0, and 0 + 1 = 1 cell.
  EXPECT_EQ(flat.GetCellCount(), 1);
}

TEST(BoundaryOutline, EveryBlockOfAList) {
  std::vector<CKorBoundaryTpl> outlines;
  CKorLibError error;
  CKorVXH_BlockList empty;
  // An empty list is refused with this text, and no outline is added.
  BuildBlockOutlines(empty, kDelta, error, outlines);
  EXPECT_EQ(error.GetText(), "Block Numbers < 1");
  EXPECT_TRUE(outlines.empty());

  // Clear so that the text checked next comes from this call alone.
  error.Clear();
  auto list = ListOf({{"INPUT_X ", "", "0 0.02 0 0 3e-09 0 1 0 102 0", {}},
                      {"RECT_STAT ", "METAL", "0 0.01 0 0 0.005 0 2 0 101 0", {}},
                      {"INPUT_X ", "", "0.04 0.02 0 0 3e-09 0 3 0 103 0", {}}});
  BuildBlockOutlines(*list, kDelta, error, outlines);
  EXPECT_FALSE(error.IsError()) << error.GetText();
  ASSERT_EQ(outlines.size(), 3u);
  // INPUT_X blocks are numbered 1 and 2 in list order, while the rectangle between them gets 0.
  EXPECT_EQ(outlines[0].GetInputNumber(), 1);
  EXPECT_EQ(outlines[1].GetInputNumber(), 0);
  EXPECT_EQ(outlines[2].GetInputNumber(), 2);
  EXPECT_EQ(outlines[1].GetCellCount(), 4);

  // The first failing block stops the building.
  error.Clear();
  auto bad = ListOf({{"CIRCLE_STAT ", "METAL", "0 1e300 0 0 1 0 1 0 101 0", {}},
                     {"RECT_STAT ", "METAL", "0 0.01 0 0 0.005 0 2 0 101 0", {}}});
  BuildBlockOutlines(*bad, kDelta, error, outlines);
  EXPECT_EQ(error.GetText(), "error data for circle Block, nPoint = 2147483647");
  // The entry that held the rectangle's 4 cells after the last call now holds none, so outlines
  // from an earlier call are not kept.
  EXPECT_EQ(outlines[1].GetCellCount(), 0);
}

}  // namespace
