// KORPLOT's plot flavour: characteristics by Y code against textbook values,
// frequency units, the legend, points off the range, Home and End, all through the
// flavour as the view uses it.

#include "smatrix_viewer/plot/smatrix_plot_flavour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>

#include "platform/settings_store.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot/plot_transform.h"
#include "plot_framework/plot/range_commands.h"
#include "smatrix_viewer/plot/korplot_flavour.h"
#include "smatrix_viewer/plot/smatrix_graph_loader.h"

using namespace kor;

namespace {

constexpr double kPi = 3.141592653589793;

GraphRecord FileGraph(std::vector<double> hz, std::vector<ComplexValue> s) {
  GraphRecord graph;
  graph.XValues = std::move(hz);
  graph.YValues = std::move(s);
  return graph;
}

class SMatrixPlot : public ::testing::Test {
 protected:
  SMatrixPlot()
      : document_(SMatrixListFlavour(), profile_), flavour_(SMatrixPlotFlavour(document_)) {}

  double WorldY(ComplexValue s, int yCode) {
    GraphRecord graph = FileGraph({1e9}, {s});
    return flavour_.worldY(graph, {}, 0, yCode, 0, 0.0);
  }

  // The drawn points of graphs in |S| over a fixed X range of 2..3 GHz.
  std::vector<DrawnGraphPoints> DrawnOverTwoToThreeGHz(std::vector<GraphRecord>& graphs,
                                                       PlotState& state, std::vector<int>& counts) {
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    state.nAFlagX = 0;
    state.Xmin = 2;
    state.Xmax = 3;
    state.nYType = 2;
    TransformData(state, graphs, flavour_, points);
    return flavour_.buildLogicalPoints(state, graphs, points, counts);
  }

  platform::MemorySettingsStore profile_;
  GraphListDocument document_;
  PlotFlavour flavour_;
};

struct CharacteristicCase {
  const char* name;
  ComplexValue s;
  int yCode;
  double expected;
  double tolerance;
};

class Characteristics : public SMatrixPlot,
                        public ::testing::WithParamInterface<CharacteristicCase> {};

// VSWR (1 + |G|) / (1 - |G|), return loss -20 log10 |G| dB, the phase in
// (-2pi, 0].
TEST_P(Characteristics, TextbookValues) {
  const CharacteristicCase& c = GetParam();
  EXPECT_NEAR(WorldY(c.s, c.yCode), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    YCodes, Characteristics,
    ::testing::Values(CharacteristicCase{"HalfVswr", {0.5, 0}, 0, 3.0, 1e-12},
                      CharacteristicCase{"HalfLoss", {0.5, 0}, 1, 6.020599913279624, 1e-12},
                      CharacteristicCase{"HalfModulus", {0.5, 0}, 2, 0.5, 0},
                      CharacteristicCase{"HalfPhaseRad", {0.5, 0}, 3, 0.0, 0},
                      CharacteristicCase{"HalfPhaseDeg", {0.5, 0}, 4, 0.0, 0},
                      CharacteristicCase{"MinusJPhaseRad", {0, -0.5}, 3, -kPi / 2, 1e-15},
                      // Degrees by the program's factor 57.29577951309679, a
                      // little above 180/pi.
                      CharacteristicCase{"MinusJPhaseDeg", {0, -0.5}, 4, -90.0, 1e-10},
                      CharacteristicCase{"MinusHalfPhaseRad", {-0.5, 0}, 3, -kPi, 1e-15},
                      CharacteristicCase{"MinusHalfPhaseDeg", {-0.5, 0}, 4, -180.0, 1e-10},
                      CharacteristicCase{"FifthVswr", {0, 0.2}, 0, 1.5, 1e-12},
                      CharacteristicCase{"FifthLoss", {0, 0.2}, 1, 13.979400086720377, 1e-12},
                      CharacteristicCase{"ThirdVswr", {1.0 / 3, 0}, 0, 2.0, 1e-12},
                      CharacteristicCase{"ThirdLoss", {1.0 / 3, 0}, 1, 9.542425094393248, 1e-12},
                      CharacteristicCase{"TotalReflection", {0, 1}, 0, 19999.0, 1e-6},
                      CharacteristicCase{"ModulusTwo", {-2, 0}, 0, -3.0, 1e-12},
                      CharacteristicCase{"UnknownCodeIsVswr", {0.5, 0}, 9, 3.0, 1e-12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SMatrixPlot, YTypeNamesInTheirOrder) {
  ASSERT_EQ(flavour_.yTypes.size(), 5u);
  const int codes[] = {0, 1, 2, 4, 3};
  const char* names[] = {"VSWR", "L dB", "|S|", "Phase S - grad", "Phase S - rad"};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(flavour_.yTypes[k].code, codes[k]);
    EXPECT_EQ(flavour_.yTypes[k].name, names[k]);
  }
  EXPECT_EQ(AxisTypeName(flavour_.yTypes, 7), "VSWR");
}

// 1e9 .. 2e9 Hz as automatic X in each unit, the user unit from the list.
TEST_F(SMatrixPlot, FrequencyUnitsAndTheUserUnit) {
  ParameterBlock& p = document_.Parameters();
  p.extras[kXUnitFactorExtra].number = 1e-9;
  p.extras[kXUnitNameExtra].text = "ns";
  flavour_.followParameters(p, flavour_);
  struct UnitCase {
    int code;
    double low, high;
    const char* name;
  };
  const UnitCase cases[] = {{0, 1, 2, "Freq GHz"},     {1, 1000, 2000, "Freq MHz"},
                            {2, 1e6, 2e6, "Freq KHz"}, {3, 1e9, 2e9, "Freq Hz"},
                            {4, 1, 2, "ns"},           {8, 1, 2, "Freq GHz"}};
  for (const UnitCase& c : cases) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(FileGraph({1e9, 1.5e9, 2e9}, {{0.5, 0}, {0.5, 0}, {0.5, 0}}));
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    PlotState state;
    state.nXType = c.code;
    TransformData(state, graphs, flavour_, points);
    EXPECT_DOUBLE_EQ(state.Xmin, c.low) << c.code;
    EXPECT_DOUBLE_EQ(state.Xmax, c.high) << c.code;
    EXPECT_EQ(AxisTypeName(flavour_.xTypes, c.code), c.name) << c.code;
  }
}

TEST_F(SMatrixPlot, LegendNamesTheElement) {
  GraphRecord graph;
  graph.GraphicsName = "a.s";
  graph.SetNumbers({2, 1, 1, 3});
  EXPECT_EQ(flavour_.legend(graph, {}), "- a.s - 2 1 1 3");
}

// Graphs of 2..8 GHz and 1.5..9 GHz on X 0..4 GHz: Home 1.5..5.5, End 5..9;
// a hidden graph and automatic X count for nothing.
TEST_F(SMatrixPlot, HomeAndEndMoveToTheShownFrequencies) {
  std::vector<GraphRecord> graphs;
  graphs.push_back(FileGraph({2e9, 8e9}, {{0, 0}, {0, 0}}));
  graphs.push_back(FileGraph({1.5e9, 9e9}, {{0, 0}, {0, 0}}));
  graphs.push_back(FileGraph({0.5e9, 20e9}, {{0, 0}, {0, 0}}));
  graphs[2].DrawFlag = 0;
  document_.ReplaceGraphs(std::move(graphs));
  PlotState state;
  state.nAFlagX = 0;
  state.Xmin = 0;
  state.Xmax = 4;
  MoveXToEdge(state, flavour_, false);
  EXPECT_DOUBLE_EQ(state.Xmin, 1.5);
  EXPECT_DOUBLE_EQ(state.Xmax, 5.5);
  state.Xmin = 0;
  state.Xmax = 4;
  MoveXToEdge(state, flavour_, true);
  EXPECT_DOUBLE_EQ(state.Xmin, 5);
  EXPECT_DOUBLE_EQ(state.Xmax, 9);
  state.nXType = 1;
  state.Xmin = 0;
  state.Xmax = 4000;
  MoveXToEdge(state, flavour_, false);
  EXPECT_DOUBLE_EQ(state.Xmin, 1500);
  EXPECT_DOUBLE_EQ(state.Xmax, 5500);
  // The user unit's factor as the list keeps it.
  document_.Parameters().extras[kXUnitFactorExtra].number = 1e-6;
  state.nXType = 4;
  state.Xmin = 0;
  state.Xmax = 4000;
  MoveXToEdge(state, flavour_, true);
  EXPECT_DOUBLE_EQ(state.Xmin, 5000);
  EXPECT_DOUBLE_EQ(state.Xmax, 9000);

  state.nAFlagX = 1;
  state.Xmin = 0;
  state.Xmax = 4;
  MoveXToEdge(state, flavour_, false);
  EXPECT_EQ(state.Xmin, 0);
  EXPECT_EQ(state.Xmax, 4);
  // Turning automatic X on or off leaves the range to the next transformation.
  ToggleAutoX(state, flavour_);
  EXPECT_EQ(state.Xmin, 0);
  EXPECT_EQ(state.Xmax, 4);
}

std::vector<PointPlace> Places(const DrawnGraphPoints& drawn) {
  std::vector<PointPlace> places;
  for (const LogicalPoint& point : drawn) places.push_back(point.place);
  return places;
}

constexpr PointPlace kIn = PointPlace::kInside;
constexpr PointPlace kOut = PointPlace::kOutside;
constexpr PointPlace kEdge = PointPlace::kEdge;

// X 2..3 GHz, a graph from 1 to 4 GHz in half steps: all seven points keep
// their places, those outside the range with neither line nor marker;
// three are shown.
TEST_F(SMatrixPlot, PointsOutsideTheXRangeAreNotDrawn) {
  std::vector<GraphRecord> graphs;
  std::vector<ComplexValue> s;
  for (int k = 0; k < 7; ++k) s.push_back({0.1 * k, 0});
  graphs.push_back(FileGraph({1e9, 1.5e9, 2e9, 2.5e9, 3e9, 3.5e9, 4e9}, s));
  PlotState state;
  std::vector<int> counts;
  const std::vector<DrawnGraphPoints> drawn = DrawnOverTwoToThreeGHz(graphs, state, counts);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(counts, std::vector<int>{3});
  EXPECT_EQ(Places(drawn[0]), (std::vector<PointPlace>{kOut, kOut, kIn, kIn, kIn, kOut, kOut}));
  EXPECT_EQ(drawn[0][2].x, state.PlotLeft);
  EXPECT_EQ(drawn[0][4].x, state.PlotRight);
  // Y followed the shown points only: |S| 0.2 .. 0.4.
  EXPECT_DOUBLE_EQ(state.Ymin, 0.2);
  EXPECT_DOUBLE_EQ(state.Ymax, 0.4);
}

// A value never computed inside the range leaves its gap; the line from a
// point off the range starts at the range's edge; a gap at the start of a
// graph is none.
TEST_F(SMatrixPlot, AGapWhereNoValueWasComputedStaysAndTheLineStartsAtTheEdge) {
  constexpr double kNever = 3.4028234663852886e38;
  std::vector<GraphRecord> graphs;
  graphs.push_back(FileGraph(
      {1e9, 1.5e9, 2.25e9, 2.5e9, 3e9, 3.5e9, 4e9},
      {{kNever, kNever}, {0.25, 0}, {0.2, 0}, {kNever, kNever}, {0.3, 0}, {0.4, 0}, {0.5, 0}}));
  PlotState state;
  std::vector<int> counts;
  const std::vector<DrawnGraphPoints> drawn = DrawnOverTwoToThreeGHz(graphs, state, counts);
  EXPECT_EQ(counts, std::vector<int>{2});
  ASSERT_EQ(Places(drawn[0]), (std::vector<PointPlace>{kOut, kEdge, kIn, kIn, kOut, kOut}));
  std::vector<bool> gaps;
  for (const LogicalPoint& point : drawn[0]) gaps.push_back(point.gapBefore);
  EXPECT_EQ(gaps, (std::vector<bool>{false, false, false, true, false, false}));
  // Y 0.2..0.3: the line from 1.5 GHz (0.25) to 2.25 GHz (0.2) crosses
  // 2 GHz at 0.25 - 0.05 × 2/3, within the plot: it starts there.
  EXPECT_EQ(drawn[0][1].x, state.PlotLeft);
  EXPECT_EQ(drawn[0][1].y, ToLogicalY(state, 0.25 - 0.05 * 2 / 3));
  EXPECT_EQ(drawn[0][3].x, state.PlotRight);
}

// A lossless |S| = 0 point gives an infinite loss, which leaves the
// extents to the other points.
TEST_F(SMatrixPlot, AnInfiniteLossTakesNoPartInTheExtents) {
  std::vector<GraphRecord> graphs;
  graphs.push_back(FileGraph({1e9, 2e9, 3e9}, {{0, 0}, {0.1, 0}, {0.01, 0}}));
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  PlotState state;
  state.nYType = 1;
  TransformData(state, graphs, flavour_, points);
  EXPECT_TRUE(std::isinf(points[0].world[0].y));
  EXPECT_NEAR(state.Ymin, 20.0, 1e-12);
  EXPECT_NEAR(state.Ymax, 40.0, 1e-12);
}

// Forty points of S(k) over 1..40 GHz under automatic ranges: a
// characteristic whose values differ only by the rounding of the S they
// come from lies flat; a real narrow range fills the plot's height.
TEST_F(SMatrixPlot, RoundingOfTheSourceIsDrawnFlatARealNarrowRangeIsACurve) {
  struct Case {
    const char* what;
    int yCode;
    std::function<std::complex<double>(int k)> s;
    bool flat;
  };
  const auto turning = [](double modulus) {
    return [modulus](int k) { return std::polar(modulus, 0.3 + 0.7 * k); };
  };
  const double lossStep = 1e-9 / 39;  // dB per point
  const Case cases[] = {
      {"loss of |S| 0.9999, the phase turning", 1, turning(0.9999), true},
      {"loss of |S| 1, the phase turning", 1, turning(1.0), true},
      {"loss of |S| 0.999, the phase turning", 1, turning(0.999), true},
      {"|S| 0.8, the phase turning", 2, turning(0.8), true},
      {"VSWR of |S| 0.8, the phase turning", 0, turning(0.8), true},
      {"phase 0 rad but for rounding", 3,
       [](int k) { return std::complex<double>(0.5, -1e-17 * (1 + k % 3)); }, true},
      {"phase 0 degrees but for rounding", 4,
       [](int k) { return std::complex<double>(0.5, -1e-17 * (1 + k % 3)); }, true},
      {"|S| 0.8 growing by a billionth", 2,
       [](int k) { return std::polar(0.8 * (1 + 1e-9 * k / 39), 0.7 * k); }, false},
      {"VSWR of |S| 0.8 growing by a billionth", 0,
       [](int k) { return std::polar(0.8 * (1 + 1e-9 * k / 39), 0.7 * k); }, false},
      {"loss of |S| 0.9999 growing by 1e-9 dB", 1,
       [&](int k) { return std::polar(0.9999 * std::pow(10.0, -lossStep * k / 20), 0.7 * k); },
       false},
      {"loss of 0 to 1e-9 dB", 1,
       [&](int k) { return std::polar(std::pow(10.0, -lossStep * k / 20), 0.0); }, false},
      {"phase turning by a billionth of a radian", 3,
       [](int k) { return std::polar(0.5, -1e-9 - 1e-9 * k / 39); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> hz;
    std::vector<ComplexValue> s;
    for (int k = 0; k < 40; ++k) {
      hz.push_back(1e9 * (k + 1));
      const std::complex<double> value = c.s(k);
      s.push_back({value.real(), value.imag()});
    }
    std::vector<GraphRecord> graphs;
    graphs.push_back(FileGraph(hz, s));
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    PlotState state;
    state.nYType = c.yCode;
    TransformData(state, graphs, flavour_, points);
    double low = INFINITY, high = -INFINITY;
    for (const WorldPoint& p : points[0].world) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    ASSERT_LT(low, high) << "no rounding in the values: the case shows nothing";
    std::vector<int> counts;
    const std::vector<DrawnGraphPoints> drawn =
        flavour_.buildLogicalPoints(state, graphs, points, counts);
    ASSERT_EQ(drawn[0].size(), 40u);
    const auto [lowest, highest] = std::minmax_element(
        drawn[0].begin(), drawn[0].end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const int spread = highest->y - lowest->y;
    if (c.flat) {
      EXPECT_LE(spread, 1) << state.Ymin << ".." << state.Ymax;
      EXPECT_LT(state.Ymin, low);
      EXPECT_GT(state.Ymax, high);
    } else {
      EXPECT_EQ(state.Ymin, low);
      EXPECT_EQ(state.Ymax, high);
      EXPECT_GE(spread, (state.PlotBottom - state.PlotTop) * 9 / 10);
    }
  }
}

// The S-matrix file's mark of an element no column has given yet: both
// parts of a column not yet written, one part in a crafted file.
constexpr double kNotComputed = 3.4028234663852886e38;

// A sweep at 1..5 GHz whose entries at 2 and 5 GHz were never computed:
// under every Y type those entries give no point and count in no extent,
// and the legend stays the graph's own.
TEST_F(SMatrixPlot, EntriesNeverComputedGiveNoPoint) {
  for (int yCode : {0, 1, 2, 3, 4}) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(FileGraph(
        {1e9, 2e9, 3e9, 4e9, 5e9},
        {{0.5, 0}, {kNotComputed, kNotComputed}, {0, -0.2}, {-0.25, 0}, {0.1, kNotComputed}}));
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    PlotState state;
    state.nYType = yCode;
    TransformData(state, graphs, flavour_, points);
    EXPECT_TRUE(std::isnan(points[0].world[1].y)) << yCode;
    EXPECT_TRUE(std::isnan(points[0].world[4].y)) << yCode;
    // The automatic X range ends at the last computed point, 4 GHz.
    EXPECT_DOUBLE_EQ(state.Xmin, 1.0) << yCode;
    EXPECT_DOUBLE_EQ(state.Xmax, 4.0) << yCode;
    // The Y range is that of the three computed values.
    double low = 1e300, high = -1e300;
    for (ComplexValue s : {ComplexValue{0.5, 0}, ComplexValue{0, -0.2}, ComplexValue{-0.25, 0}}) {
      const double y = WorldY(s, yCode);
      low = std::min(low, y);
      high = std::max(high, y);
    }
    EXPECT_DOUBLE_EQ(state.Ymin, low) << yCode;
    EXPECT_DOUBLE_EQ(state.Ymax, high) << yCode;
    std::vector<int> counts;
    const std::vector<DrawnGraphPoints> drawn =
        flavour_.buildLogicalPoints(state, graphs, points, counts);
    ASSERT_EQ(drawn[0].size(), 3u) << yCode;
    EXPECT_EQ(counts, std::vector<int>{3}) << yCode;
    // The line leaves a gap where the 2 GHz value would be: it does not
    // come to the 3 GHz point from the 1 GHz one.
    const auto at = [](LogicalPoint point, bool gapBefore) {
      point.gapBefore = gapBefore;
      return point;
    };
    EXPECT_EQ(drawn[0][0], at(points[0].logical[0], false));
    EXPECT_EQ(drawn[0][1], at(points[0].logical[2], true));
    EXPECT_EQ(drawn[0][2], at(points[0].logical[3], false));
    graphs[0].GraphicsName = "S11";
    graphs[0].SetNumbers({1, 1, 1, 1});
    EXPECT_EQ(flavour_.legend(graphs[0], {}), "- S11 - 1 1 1 1");
  }
}

// A graph all of whose entries were never computed (S22 of a run that
// excited port 1 only) draws nothing and says so in its legend; beside a
// computed graph it leaves the ranges to that graph.
TEST_F(SMatrixPlot, AGraphNeverComputedSaysSoInItsLegend) {
  std::vector<GraphRecord> graphs;
  graphs.push_back(FileGraph({1e9, 2e9}, {{kNotComputed, kNotComputed}, {kNotComputed, 0}}));
  graphs.push_back(FileGraph({3e9, 4e9}, {{0.5, 0}, {0.2, 0}}));
  graphs[0].GraphicsName = "S22";
  graphs[0].SetNumbers({2, 1, 2, 1});
  graphs[1].GraphicsName = "S11";
  graphs[1].SetNumbers({1, 1, 1, 1});
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  PlotState state;
  state.nYType = 2;
  TransformData(state, graphs, flavour_, points);
  EXPECT_DOUBLE_EQ(state.Xmin, 3.0);
  EXPECT_DOUBLE_EQ(state.Xmax, 4.0);
  EXPECT_DOUBLE_EQ(state.Ymin, 0.2);
  EXPECT_DOUBLE_EQ(state.Ymax, 0.5);
  std::vector<int> counts;
  const std::vector<DrawnGraphPoints> drawn =
      flavour_.buildLogicalPoints(state, graphs, points, counts);
  EXPECT_TRUE(drawn[0].empty());
  EXPECT_EQ(drawn[1].size(), 2u);
  EXPECT_EQ(counts, (std::vector<int>{0, 2}));
  EXPECT_EQ(flavour_.legend(graphs[0], {}), "- S22 - 2 1 2 1 - not computed");
  EXPECT_EQ(flavour_.legend(graphs[1], {}), "- S11 - 1 1 1 1");
  // Home and End go to the computed points only.
  graphs[0].XValues = {0.5e9, 9e9};
  graphs[1].XValues = {3e9, 4e9};
  document_.ReplaceGraphs(std::move(graphs));
  state.nAFlagX = 0;
  state.Xmin = 0;
  state.Xmax = 1;
  MoveXToEdge(state, flavour_, false);
  EXPECT_DOUBLE_EQ(state.Xmin, 3.0);
  MoveXToEdge(state, flavour_, true);
  EXPECT_DOUBLE_EQ(state.Xmax, 4.0);
}

// An expression graph has no point where any of its files was never
// computed; where all are, it is drawn.
TEST_F(SMatrixPlot, AnExpressionHasNoPointWhereAFileWasNeverComputed) {
  GraphRecord graph;
  graph.Expression = std::make_unique<CKORGrExpression>("{[a.s]+[b.s]}");
  ASSERT_EQ(graph.Expression->Parse(), "");
  ASSERT_TRUE(graph.Expression->SetItemPoints(0, {1e9, 2e9, 3e9},
                                              {{0.5, 0}, {0.5, 0}, {kNotComputed, kNotComputed}}));
  ASSERT_TRUE(graph.Expression->SetItemPoints(1, {1e9, 2e9, 3e9},
                                              {{0.2, 0}, {kNotComputed, kNotComputed}, {0.2, 0}}));
  graph.XValues = {1e9, 2e9, 3e9};
  std::vector<GraphRecord> graphs;
  graphs.push_back(std::move(graph));
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  PlotState state;
  state.nYType = 2;
  TransformData(state, graphs, flavour_, points);
  EXPECT_NEAR(points[0].world[0].y, 0.7, 1e-12);
  EXPECT_TRUE(std::isnan(points[0].world[1].y));
  EXPECT_TRUE(std::isnan(points[0].world[2].y));
  std::vector<int> counts;
  EXPECT_EQ(flavour_.buildLogicalPoints(state, graphs, points, counts)[0].size(), 1u);
  EXPECT_EQ(flavour_.legend(graphs[0], {}).find("not computed"), std::string::npos);
}

// A file of another program whose S22 is not a number at every frequency:
// under every Y type each of its points is one without a finite value, as
// an infinite loss is, so its legend says so and its frequencies make the
// automatic X range; one such value among finite ones leaves a gap.
TEST_F(SMatrixPlot, ValuesThatAreNotANumberHaveNoFiniteValue) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (int yCode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(yCode);
    std::vector<GraphRecord> graphs;
    graphs.push_back(FileGraph({3e9, 4e9, 5e9}, {{kNaN, kNaN}, {kNaN, 0}, {0, kNaN}}));
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    PlotState state;
    state.nYType = yCode;
    TransformData(state, graphs, flavour_, points);
    for (const WorldPoint& p : points[0].world) EXPECT_TRUE(std::isinf(p.y));
    EXPECT_DOUBLE_EQ(state.Xmin, 3.0);
    EXPECT_DOUBLE_EQ(state.Xmax, 5.0);
    std::vector<int> counts;
    const std::vector<DrawnGraphPoints> drawn =
        flavour_.buildLogicalPoints(state, graphs, points, counts);
    EXPECT_STREQ(LegendNote(points[0], drawn[0]), kNoFiniteValueNote);

    graphs[0] = FileGraph({1e9, 2e9, 3e9}, {{0.5, 0}, {kNaN, kNaN}, {0.2, 0.1}});
    points = MakeGraphPoints(graphs);
    state = PlotState{};
    state.nYType = yCode;
    TransformData(state, graphs, flavour_, points);
    const DrawnGraphPoints line = flavour_.buildLogicalPoints(state, graphs, points, counts)[0];
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[1].place, PointPlace::kOutside);
    EXPECT_TRUE(line[2].gapBefore);
    EXPECT_EQ(counts, std::vector<int>{3});
    EXPECT_STREQ(LegendNote(points[0], line), "");
  }
  // An expression has no finite value where one of its files has none.
  GraphRecord sum;
  sum.Expression = std::make_unique<CKORGrExpression>("{[a.s]+[b.s]}");
  ASSERT_EQ(sum.Expression->Parse(), "");
  ASSERT_TRUE(sum.Expression->SetItemPoints(0, {1e9, 2e9}, {{0.5, 0}, {0.5, 0}}));
  ASSERT_TRUE(sum.Expression->SetItemPoints(1, {1e9, 2e9}, {{0.2, 0}, {0, kNaN}}));
  sum.XValues = {1e9, 2e9};
  std::vector<GraphRecord> graphs;
  graphs.push_back(std::move(sum));
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  PlotState state;
  state.nYType = 2;
  TransformData(state, graphs, flavour_, points);
  EXPECT_NEAR(points[0].world[0].y, 0.7, 1e-12);
  EXPECT_TRUE(std::isinf(points[0].world[1].y));
}

// |S| of a sweep at 1..5 GHz rising from 0.1 to 0.9, seen through views the
// user set: the legend says the graph is outside the view while neither a
// point nor a line of it is in the plot, a line crossing the plot counts.
TEST_F(SMatrixPlot, AGraphOutsideTheViewSaysSo) {
  struct Case {
    const char* name;
    double xmin, xmax, ymin, ymax;
    std::vector<ComplexValue> s;
    const char* note;
  };
  const std::vector<ComplexValue> rising = {{0.1, 0}, {0.3, 0}, {0.5, 0}, {0.7, 0}, {0.9, 0}};
  const std::vector<ComplexValue> broken = {
      {0.1, 0}, {0.3, 0}, {kNotComputed, kNotComputed}, {0.7, 0}, {0.9, 0}};
  const Case cases[] = {
      {"X above the sweep", 10, 12, 0, 1, rising, kOutsideViewNote},
      {"X below the sweep", 0.1, 0.5, 0, 1, rising, kOutsideViewNote},
      {"Y above the values", 1, 5, 2, 3, rising, kOutsideViewNote},
      {"Y below the values", 1, 5, -3, 0, rising, kOutsideViewNote},
      {"one point inside", 2.9, 3.1, 0.45, 0.55, rising, ""},
      {"a line across it, both ends outside", 3.2, 3.4, 0.45, 0.65, rising, ""},
      {"the line broken where it would cross", 2.5, 3.5, 0.45, 0.55, broken, kOutsideViewNote},
  };
  for (const Case& c : cases) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(FileGraph({1e9, 2e9, 3e9, 4e9, 5e9}, c.s));
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    PlotState state;
    state.nAFlagX = 0;
    state.nAFlagY = 0;
    state.Xmin = c.xmin;
    state.Xmax = c.xmax;
    state.Ymin = c.ymin;
    state.Ymax = c.ymax;
    state.nYType = 2;
    TransformData(state, graphs, flavour_, points);
    std::vector<int> counts;
    const std::vector<DrawnGraphPoints> drawn =
        flavour_.buildLogicalPoints(state, graphs, points, counts);
    EXPECT_STREQ(LegendNote(points[0], drawn[0]), c.note) << c.name;
  }
}

}  // namespace
