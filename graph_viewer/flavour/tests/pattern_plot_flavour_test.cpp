// KORLOBE's plot flavour through the plot model, against hand-computed
// values: the plotted values of each Y type, the envelope forms, expressions
// as reflections, the half-turn X ranges and the legends.

#include "graph_viewer/flavour/pattern_plot_flavour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graph_viewer/flavour/pattern_axis_types.h"
#include "plot_framework/plot/graph_figures.h"
#include "plot_framework/plot/plot_transform.h"
#include "plot_framework/plot/range_commands.h"
#include "plot_framework/test_support/figures_graph.h"

using namespace kor;

namespace {

using test_support::PatternGraph;

// Three points of amplitude 0.5, 1, 0.25 with the normalisation 4.
TEST(TransformData, YTypesOfAPatternGraph) {
  struct Case {
    int yType;
    std::vector<double> y;
  };
  const double db2 = 6.020599913279624;  // 20 log10 2
  for (const Case& c : {Case{0, {2, 4, 1}}, Case{1, {db2, 2 * db2, 0}}, Case{2, {0.5, 1, 0.25}},
                        Case{3, {-db2, 0, -2 * db2}}, Case{9, {2, 4, 1}}}) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(PatternGraph({0, 1, 2}, {0.5, 1, 0.25}, 4));
    PlotState s;
    s.nYType = c.yType;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, PatternPlotFlavour(), points);
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(points[0].world[j].y, c.y[j], 1e-12) << "type " << c.yType << " point " << j;
      EXPECT_EQ(points[0].world[j].x, static_cast<double>(j));
    }
    const auto [low, high] = std::minmax_element(c.y.begin(), c.y.end());
    EXPECT_NEAR(s.Ymin, *low, 1e-12);
    EXPECT_NEAR(s.Ymax, *high, 1e-12);
    EXPECT_EQ(s.Xmin, 0.0);
    EXPECT_EQ(s.Xmax, 2.0);
  }
}

// One emitter gives 1 in every direction but for rounding: in dB the
// pattern is 0 and -2e-15, which is drawn flat at 0; an amplitude that
// really varies by a billionth fills the plot's height.
TEST(TransformData, APatternFlatButForRoundingIsDrawnFlatInDecibels) {
  struct Case {
    const char* what;
    int yType;
    double step;  // relative, between neighbouring points
    bool flat;
  };
  for (const Case& c : {Case{"pattern dB", 1, 1.1e-16, true}, Case{"dB", 3, 1.1e-16, true},
                        Case{"pattern dB, a billionth apart", 1, 1e-9 / 3, false},
                        Case{"pattern, a billionth apart", 0, 1e-9 / 3, false}}) {
    SCOPED_TRACE(c.what);
    std::vector<double> x, amplitude;
    for (int k = 0; k < 12; ++k) {
      x.push_back(0.1 * k);
      amplitude.push_back(1 + c.step * (k % 4 == 1 ? 3 : k % 2));
    }
    std::vector<GraphRecord> graphs;
    graphs.push_back(PatternGraph(x, amplitude, 1 / (1 + 3 * c.step)));
    PlotState s;
    s.nYType = c.yType;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, PatternPlotFlavour(), points);
    double low = INFINITY, high = -INFINITY;
    for (size_t j = 0; j < points[0].world.size(); ++j) {
      low = std::min(low, points[0].world[j].y);
      high = std::max(high, points[0].world[j].y);
    }
    ASSERT_LT(low, high) << "no rounding in the values: the case shows nothing";
    if (c.flat) {
      EXPECT_EQ(s.Ymin, -0.5);
      EXPECT_EQ(s.Ymax, 0.5);
    } else {
      EXPECT_EQ(s.Ymin, low);
      EXPECT_EQ(s.Ymax, high);
    }
  }
}

// Amplitudes 1 2 3 2 1 2 3 2: extrema at points 2 (3), 4 (1), 6 (3), each
// found one point later and shown from the point after that.
TEST(TransformData, EnvelopeOfTypesFourAndFive) {
  const std::vector<double> amplitude = {1, 2, 3, 2, 1, 2, 3, 2};
  struct Case {
    int yType;
    std::vector<double> y;
  };
  for (const Case& c :
       {Case{5, {0, 0, 0, 0, 3, 3, 1, 1}}, Case{4, {1, 1, 1, 1, -2, -2, 19999, 19999}}}) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(PatternGraph({0, 1, 2, 3, 4, 5, 6, 7}, amplitude));
    PlotState s;
    s.nYType = c.yType;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, PatternPlotFlavour(), points);
    for (size_t j = 0; j < amplitude.size(); ++j)
      EXPECT_NEAR(points[0].world[j].y, c.y[j], 1e-6) << "type " << c.yType << " point " << j;
  }
}

// An expression over one file whose amplitude is 0.5: VSWR 3, return loss
// 20 log10 2 (types 4 and 5); the envelope plays no part.
TEST(TransformData, ExpressionGraphsAsReflections) {
  const double lossDb = 6.020599913279624;
  for (const auto& [yType, expected] :
       {std::pair{0, 3.0}, std::pair{3, 3.0}, std::pair{4, lossDb}, std::pair{5, lossDb}}) {
    std::vector<GraphRecord> graphs(1);
    GraphRecord& graph = graphs[0];
    graph.Expression = std::make_unique<CKORGrExpression>("{[a.dat]}");
    ASSERT_EQ(graph.Expression->Parse(), "");
    ASSERT_TRUE(graph.Expression->SetItemPoints(0, {1, 2}, {{0.5, 0}, {0, 0.5}}));
    graph.XValues = {1, 2};
    PlotState s;
    s.nYType = yType;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, PatternPlotFlavour(), points);
    EXPECT_NEAR(points[0].world[0].y, expected, 1e-9) << yType;
    EXPECT_NEAR(points[0].world[1].y, expected, 1e-9) << yType;
  }
}

// A pattern undefined at every angle (amplitudes that are not a number)
// has no finite value, as one of infinite values: its legend says so and
// its angles make the automatic X range.
TEST(TransformData, APatternOfValuesThatAreNotANumberHasNoFiniteValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int yType : {0, 1, 2, 3}) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(PatternGraph({-1, 0, 2}, {nan, nan, nan}));
    PlotState s;
    s.nYType = yType;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, PatternPlotFlavour(), points);
    for (const WorldPoint& p : points[0].world) EXPECT_TRUE(std::isinf(p.y)) << yType;
    EXPECT_EQ(s.Xmin, -1.0) << yType;
    EXPECT_EQ(s.Xmax, 2.0) << yType;
    const std::vector<DrawnGraphPoints> drawn = BuildLogicalPoints(s, graphs, points);
    EXPECT_STREQ(LegendNote(points[0], drawn[0]), kNoFiniteValueNote) << yType;
  }
}

TEST(PatternLegend, NameKndAndKip) {
  GraphRecord graph = PatternGraph({0, 1}, {1, 1});
  graph.GraphicsName = "a";
  EXPECT_EQ(PatternLegend(graph, FiguresOf(graph)), "- a Knd =     20dB; Kip =  0.5;");
  graph.Mod1 = 1;
  EXPECT_EQ(PatternLegend(graph, FiguresOf(graph)), "-a; Knd =     20dB; Kip =  0.5;");
  GraphFigures large = FiguresOf(graph);
  large.largeArray = true;
  EXPECT_EQ(PatternLegend(graph, large), "-a; Knd =     20dB; Emitted Power =  0.5;");
  graph.XValues.clear();
  EXPECT_EQ(PatternLegend(graph, FiguresOf(graph)), "-a; ");
}

TEST(TransformData, XTypes) {
  struct Case {
    int xType;
    double x;  // of the stored X 0.5 as point 1
  };
  for (const Case& c : {Case{0, 0.5}, Case{1, 0.5 * 180 / 3.141592653589}, Case{2, 0.5e9},
                        Case{3, 0.5e6}, Case{4, 500}, Case{5, 0.5}, Case{7, 1}, Case{-1, 1}}) {
    EXPECT_DOUBLE_EQ(PatternWorldX(c.xType, 0.5, 1), c.x) << c.xType;
  }
  const PlotFlavour flavour = PatternPlotFlavour();
  EXPECT_EQ(AxisTypeName(flavour.xTypes, 7), "Angle radian");
  EXPECT_EQ(AxisTypeName(flavour.xTypes, 1), "Angle degree");
  EXPECT_EQ(AxisTypeName(flavour.yTypes, 3), "Pattern dB");
  EXPECT_EQ(AxisTypeName(flavour.yTypes, 4), "WSVR");
  EXPECT_EQ(AxisTypeName(flavour.yTypes, 99), "Pattern");
}

// Home, End and automatic X span half a turn: pi in radians, 180 in degrees.
TEST(PatternRanges, HalfATurnInRadiansAndDegrees) {
  const PlotFlavour flavour = PatternPlotFlavour();
  PlotState s;
  s.Xmin = 1;
  s.Xmax = 3;
  s.nAFlagX = 0;
  MoveXToEdge(s, flavour, true);
  EXPECT_NEAR(s.Xmin, 1.141592653589, 1e-12);
  EXPECT_NEAR(s.Xmax, 3.141592653589, 1e-12);
  MoveXToEdge(s, flavour, false);
  EXPECT_DOUBLE_EQ(s.Xmin, 0);
  EXPECT_DOUBLE_EQ(s.Xmax, 2);
  s.nXType = 1;
  ToggleAutoX(s, flavour);
  EXPECT_DOUBLE_EQ(s.Xmin, -180);
  EXPECT_DOUBLE_EQ(s.Xmax, 180);
}

}  // namespace
