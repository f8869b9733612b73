// Cutting lines at the plot's edges against hand-drawn cases: one segment
// against a rectangle, and a graph's points against a plot.

#include "plot_framework/plot/segment_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "plot_framework/plot/clipped_line.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot/plot_transform.h"

using namespace kor;

namespace {

// kHuge is close to the largest double, so kHuge - (-kHuge) overflows to infinity. The last square
// cases therefore cut across spans like that.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHuge = 1.7e308;

// part is nullopt when no point of the segment lies in the rectangle. Otherwise it holds the kept
// piece, running from the a side to the b side.
struct SegmentCase {
  const char* name;
  WorldPoint a, b;
  std::optional<WorldSegment> part;
};

// Points on an edge count as inside: a segment along the top edge is kept, one touching a corner
// shrinks to that corner point, and one passing near a corner is dropped. The two vertical cases
// show that the kept piece keeps the segment's direction.
TEST(ClipSegment, AgainstTheSquareFromZeroToTen) {
  const WorldRect square{0, 10, 0, 10};
  const SegmentCase cases[] = {
      {"inside", {1, 1}, {9, 9}, WorldSegment{{1, 1}, {9, 9}}},
      {"one point inside", {5, 5}, {5, 5}, WorldSegment{{5, 5}, {5, 5}}},
      {"one point outside", {20, 20}, {20, 20}, std::nullopt},
      {"vertical, out through the top", {5, 5}, {5, 15}, WorldSegment{{5, 5}, {5, 10}}},
      {"vertical, in through the top", {5, 15}, {5, 5}, WorldSegment{{5, 10}, {5, 5}}},
      {"horizontal, across two edges", {-5, 5}, {15, 5}, WorldSegment{{0, 5}, {10, 5}}},
      {"across two edges of a corner", {-2, 4}, {4, -2}, WorldSegment{{0, 2}, {2, 0}}},
      {"out through the right edge", {8, 2}, {12, 6}, WorldSegment{{8, 2}, {10, 4}}},
      {"along the top edge", {-5, 10}, {15, 10}, WorldSegment{{0, 10}, {10, 10}}},
      {"touching a corner", {8, 12}, {12, 8}, WorldSegment{{10, 10}, {10, 10}}},
      {"passing a corner", {9, 12}, {12, 9}, std::nullopt},
      {"outside to the right", {11, 0}, {20, 5}, std::nullopt},
      {"vertical, right of it", {11, -5}, {11, 15}, std::nullopt},
      {"horizontal, below it", {-5, -1}, {15, -1}, std::nullopt},
      {"ending on the edge from outside", {5, 20}, {5, 10}, WorldSegment{{5, 10}, {5, 10}}},
      {"rising to the largest doubles", {5, 5}, {5, kHuge}, WorldSegment{{5, 5}, {5, 10}}},
      {"from the lowest to the largest", {-kHuge, 5}, {kHuge, 5}, WorldSegment{{0, 5}, {10, 5}}},
  };
  for (const SegmentCase& c : cases) {
    const std::optional<WorldSegment> part = ClipSegment(c.a, c.b, square);
    // ASSERT ends the test on a mismatch, so c.part is dereferenced below only when both sides
    // hold a value.
    ASSERT_EQ(part.has_value(), c.part.has_value()) << c.name;
    if (!part) continue;
    EXPECT_NEAR(part->from.x, c.part->from.x, 1e-9) << c.name;
    EXPECT_NEAR(part->from.y, c.part->from.y, 1e-9) << c.name;
    EXPECT_NEAR(part->to.x, c.part->to.x, 1e-9) << c.name;
    EXPECT_NEAR(part->to.y, c.part->to.y, 1e-9) << c.name;
  }
}

// In doubles, 0.1 + 0.2 is 0.30000000000000004, not 0.3. Exact equality with it shows that an end
// inside the rectangle is returned as given, not recomputed along the segment.
TEST(ClipSegment, EndsInsideAreKeptExactly) {
  const WorldRect rect{0.1, 0.7, -3, 3};
  const WorldPoint a{0.3, 0.1 + 0.2};
  const std::optional<WorldSegment> part = ClipSegment(a, {0.9, 7}, rect);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->from.x, a.x);
  EXPECT_EQ(part->from.y, a.y);
}

// The plot of PlotState: X 0..10 on 2000..18000, Y 0..10 on -18000..-2000,
// so world (x, y) is logical (2000 + 1600 x, 1600 y - 18000).
struct Fed {
  WorldPoint p;
  // False for points that do not count, such as those off the X range in the last line case.
  bool counts = true;
};
struct Drawn {
  PointPlace place;
  int x, y;
  bool gapBefore = false;
};
struct LineCase {
  const char* name;
  std::vector<Fed> points;
  std::vector<Drawn> drawn;
};

constexpr PointPlace kIn = PointPlace::kInside;
constexpr PointPlace kOut = PointPlace::kOutside;
constexpr PointPlace kEdge = PointPlace::kEdge;

// Outside points are drawn pinned to the plot's border: (4, 15) becomes 8400, -2000. A crossing
// adds a kEdge point: from (2, 5) to (4, 15) the line meets y 10 at x 3, which is logical 6800. An
// infinite value pins to the top and NaN or -inf to the bottom, and the point after it gets
// gapBefore. A line that only touches a corner, or leaves from a point on the edge, adds no kEdge
// point.
TEST(ClippedLine, CutsAtTheEdgesAndBreaksAtPointsWithoutAValue) {
  PlotState state;
  state.Xmin = 0;
  state.Xmax = 10;
  state.Ymin = 0;
  state.Ymax = 10;
  // Points that do not count add only their line's crossing with the edge. A line coming back in
  // after such points starts with gapBefore.
  const LineCase cases[] = {
      {"inside", {{{1, 1}}, {{2, 9}}}, {{kIn, 3600, -16400}, {kIn, 5200, -3600}}},
      {"a peak above the plot",
       {{{2, 5}}, {{4, 15}}, {{6, 5}}},
       {{kIn, 5200, -10000},
        {kEdge, 6800, -2000},
        {kOut, 8400, -2000},
        {kEdge, 10000, -2000},
        {kIn, 11600, -10000}}},
      {"a dip below the plot",
       {{{2, 5}}, {{4, -5}}, {{6, 5}}},
       {{kIn, 5200, -10000},
        {kEdge, 6800, -18000},
        {kOut, 8400, -18000},
        {kEdge, 10000, -18000},
        {kIn, 11600, -10000}}},
      {"an infinite value",
       {{{1, 1}}, {{2, kInf}}, {{3, 1}}},
       {{kIn, 3600, -16400}, {kOut, 5200, -2000}, {kIn, 6800, -16400, true}}},
      {"no value",
       {{{1, 1}}, {{2, kNaN}}, {{3, 1}}},
       {{kIn, 3600, -16400}, {kOut, 5200, -18000}, {kIn, 6800, -16400, true}}},
      {"no value at the start",
       {{{1, -kInf}}, {{2, 1}}},
       {{kOut, 3600, -18000}, {kIn, 5200, -16400, true}}},
      {"across the plot from outside",
       {{{-5, 5}}, {{15, 5}}},
       {{kOut, 2000, -10000},
        {kEdge, 2000, -10000},
        {kEdge, 18000, -10000},
        {kOut, 18000, -10000}}},
      {"touching a corner", {{{8, 12}}, {{12, 8}}}, {{kOut, 14800, -2000}, {kOut, 18000, -5200}}},
      {"from a point on the edge outwards",
       {{{10, 5}}, {{12, 5}}},
       {{kIn, 18000, -10000}, {kOut, 18000, -10000}}},
      {"points off the X range that do not count",
       {{{-2, 5}, false}, {{2, 5}}, {{8, 5}}, {{12, 5}, false}, {{14, 5}, false}, {{9, 5}}},
       {{kEdge, 2000, -10000},
        {kIn, 5200, -10000},
        {kIn, 14800, -10000},
        {kEdge, 18000, -10000},
        {kEdge, 18000, -10000, true},
        {kIn, 16400, -10000}}},
  };
  for (const LineCase& c : cases) {
    DrawnGraphPoints out;
    // out is compared while line still exists, so Add has written each drawn point into out by
    // then.
    ClippedLine line(state, out);
    for (const Fed& fed : c.points)
      line.Add(fed.p, {ToLogicalX(state, fed.p.x), ToLogicalY(state, fed.p.y)}, fed.counts);
    DrawnGraphPoints expected;
    for (const Drawn& d : c.drawn) expected.push_back({d.x, d.y, d.gapBefore, d.place});
    EXPECT_EQ(out, expected) << c.name;
  }
}

// True only with at least one infinite value and no finite one. NaN alone, an empty list or any
// finite value gives false.
TEST(HasOnlyNonFiniteValues, WhenNoPointHasAFiniteValue) {
  struct Case {
    std::vector<double> y;
    bool only;
  };
  const Case cases[] = {{{kInf, -kInf, kInf}, true}, {{kInf, kNaN}, true}, {{kInf, 3}, false},
                        {{kNaN, kNaN}, false},       {{}, false},          {{0}, false}};
  for (const Case& c : cases) {
    ViewGraphPoints points;
    for (double y : c.y) points.world.push_back({1, y});
    // The cases have no names, so the point count labels a failure.
    EXPECT_EQ(HasOnlyNonFiniteValues(points), c.only) << c.y.size();
  }
}

// The note a graph's legend ends with, from its drawn points against the
// plot of PlotState above (0..10 both ways, both ranges the user's): a
// graph with a finite value of which no point lies in the plot and no line
// crosses it is outside the view; one without any finite value says that.
TEST(LegendNote, OutsideTheViewWhenNothingOfTheGraphLiesInIt) {
  struct Case {
    const char* name;
    std::vector<WorldPoint> points;
    const char* note;
  };
  const char* kOutside = kOutsideViewNote;
  // Lines count as well as points: a line across the plot or across a corner keeps the note empty
  // even with both ends outside. A line broken by NaN or an infinite value, or one that only
  // touches a corner, draws nothing inside. Only infinite values get kNoFiniteValueNote; all NaN
  // or no points get no note.
  const Case cases[] = {
      {"all left", {{-5, 1}, {-3, 5}, {-1, 9}}, kOutside},
      {"all right", {{11, 1}, {15, 9}}, kOutside},
      {"all above", {{1, 11}, {5, 20}, {9, 12}}, kOutside},
      {"all below", {{1, -1}, {5, -20}, {9, -5}}, kOutside},
      {"above, then below, both left of it", {{-5, 20}, {-1, -20}}, kOutside},
      {"passing a corner", {{9, 12}, {12, 9}}, kOutside},
      {"touching a corner: nothing drawn", {{8, 12}, {12, 8}}, kOutside},
      {"across it, broken by a point without a value", {{-5, 5}, {5, kNaN}, {15, 5}}, kOutside},
      {"across it, broken by an infinite value", {{-5, 5}, {5, kInf}, {15, 5}}, kOutside},
      {"one point inside", {{-5, 20}, {5, 5}, {20, 20}}, ""},
      {"one point alone inside", {{5, 5}}, ""},
      {"a point on the edge", {{10, 5}, {12, 5}}, ""},
      {"a line across it, both ends outside", {{-5, 5}, {15, 5}}, ""},
      {"a line across a corner, both ends outside", {{-2, 4}, {4, -2}}, ""},
      {"a line from above to below, both ends outside", {{5, 20}, {6, -20}}, ""},
      {"only infinite values", {{1, kInf}, {2, -kInf}}, kNoFiniteValueNote},
      {"never computed", {{1, kNaN}, {2, kNaN}}, ""},
      {"no points", {}, ""},
  };
  PlotState state;
  state.Xmin = 0;
  state.Xmax = 10;
  state.Ymin = 0;
  state.Ymax = 10;
  state.nAFlagX = 0;
  state.nAFlagY = 0;
  for (const Case& c : cases) {
    // One graph whose XValues are sized to the case's points. Its world points are then replaced
    // by the case's own before the logical points are built.
    std::vector<GraphRecord> graphs(1);
    graphs[0].XValues.resize(c.points.size());
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    points[0].world = c.points;
    const std::vector<DrawnGraphPoints> drawn = BuildLogicalPoints(state, graphs, points);
    EXPECT_STREQ(LegendNote(points[0], drawn[0]), c.note) << c.name;
    // This compares pointers, which matches only because the outside cases store kOutside itself.
    EXPECT_EQ(LiesOutsideTheView(points[0], drawn[0]), c.note == kOutside) << c.name;
  }
}
}  // namespace
