// The plot model against hand-computed values: the mapping, the plotted
// values through a flavour, the envelope, range padding, clipping and
// thinning, markers, axis type names and label formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/c_locale.h"
#include "plot_framework/plot/axis_format.h"
#include "plot_framework/plot/axis_labels.h"
#include "plot_framework/plot/grid_labels.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot/plot_transform.h"
#include "plot_framework/plot/viewport_y_type.h"
#include "plot_framework/test_support/figures_graph.h"
#include "plot_framework/test_support/test_flavours.h"

using namespace kor;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using test_support::PatternGraph;

PlotState RangeState(double xmin, double xmax, double ymin, double ymax) {
  PlotState s;
  s.Xmin = xmin;
  s.Xmax = xmax;
  s.Ymin = ymin;
  s.Ymax = ymax;
  s.nAFlagX = 0;
  s.nAFlagY = 0;
  return s;
}

// The plot runs from 2000 to 18000 in x and from -18000 to -2000 in y.
TEST(PlotMapping, WorldToLogicalAndBack) {
  struct Case {
    double xmin, xmax, x;
    int logicalX;
  };
  for (const Case& c :
       {Case{0, 4, 1, 6000}, Case{4, 0, 1, 14000}, Case{0, 4, 4, 18000}, Case{0, 4, -1, 2000},
        Case{0, 4, 9, 18000}, Case{0, 4, kNaN, 2000}, Case{0, 4, kInf, 18000},
        Case{0, 4, -kInf, 2000}, Case{4, 0, kInf, 2000}, Case{4, 0, -kInf, 18000}}) {
    const PlotState s = RangeState(c.xmin, c.xmax, 0, 1);
    EXPECT_EQ(ToLogicalX(s, c.x), c.logicalX) << c.xmin << ".." << c.xmax << " at " << c.x;
    if (std::isfinite(c.x) && c.x >= std::min(c.xmin, c.xmax) && c.x <= std::max(c.xmin, c.xmax)) {
      EXPECT_DOUBLE_EQ(ToWorldX(s, c.logicalX), c.x);
    }
  }
  struct YCase {
    double ymin, ymax, y;
    int logicalY;
  };
  for (const YCase& c :
       {YCase{0, 1, 0.25, -14000}, YCase{1, 0, 0.25, -6000}, YCase{0, 1, 0, -18000},
        YCase{0, 1, 1, -2000}, YCase{0, 1, kNaN, -18000}, YCase{0, 1, kInf, -2000},
        YCase{0, 1, -kInf, -18000}, YCase{0, 1, 5, -2000}}) {
    const PlotState s = RangeState(0, 1, c.ymin, c.ymax);
    EXPECT_EQ(ToLogicalY(s, c.y), c.logicalY) << c.ymin << ".." << c.ymax << " at " << c.y;
    if (std::isfinite(c.y) && c.y >= std::min(c.ymin, c.ymax) && c.y <= std::max(c.ymin, c.ymax)) {
      EXPECT_DOUBLE_EQ(ToWorldY(s, c.logicalY), c.y);
    }
  }
}

TEST(PlotMapping, TruncationStaysWithinInt) {
  EXPECT_EQ(TruncateToInt(2.9), 2);
  EXPECT_EQ(TruncateToInt(-2.9), -2);
  EXPECT_EQ(TruncateToInt(kNaN), 0);
  EXPECT_EQ(TruncateToInt(kInf), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncateToInt(-1e300), std::numeric_limits<int>::min());
}

TEST(PlotMapping, LogicalToWorldIsClampedAndComputedInDouble) {
  const PlotState s = RangeState(0, 4, 0, 1);
  EXPECT_EQ(ToWorldX(s, 0), 0.0);
  EXPECT_EQ(ToWorldX(s, 30000), 4.0);
  EXPECT_EQ(ToWorldY(s, -30000), 0.0);
  EXPECT_EQ(ToWorldY(s, 0), 1.0);
  // One unit above the lower edge is 1/16000 of the Y width, not 0.
  EXPECT_DOUBLE_EQ(ToWorldY(s, -17999), 1.0 / 16000);
}

TEST(PadRange, DegenerateAndBadRanges) {
  struct Case {
    double low, high, paddedLow, paddedHigh;
  };
  for (const Case& c :
       {Case{0, 0, -0.5, 0.5}, Case{2, 2, 1.9, 2.1}, Case{-2, -2, -2.1, -1.9}, Case{1, 3, 1, 3},
        Case{3, 1, 0, 1}, Case{-FLT_MAX, 1, 0, 1}, Case{0, FLT_MAX, 0, 1}, Case{kNaN, 1, 0, 1},
        Case{0, kInf, 0, 1}, Case{kExtentLimit, -kExtentLimit, 0, 1}}) {
    double low = c.low, high = c.high;
    PadRange(low, high);
    EXPECT_DOUBLE_EQ(low, c.paddedLow) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(high, c.paddedHigh) << c.low << ".." << c.high;
  }
}

// v moved by n rounding steps (up for n > 0).
double Steps(double v, int n) {
  for (int k = 0; k < std::abs(n); ++k) v = std::nextafter(v, n > 0 ? kInf : -kInf);
  return v;
}

// Ends a few rounding steps apart are one value: padded as equal ends are
// (v -/+ 5 % of v, checked against the value by hand). A range that real
// data give, however narrow, stays as it is.
TEST(PadRange, EndsWithinRoundingArePaddedAsEqualEnds) {
  struct Case {
    const char* what;
    double low, high, paddedLow, paddedHigh;
  };
  const Case cases[] = {
      {"equal", 0.999, 0.999, 0.94905, 1.04895},
      {"one step, a magnitude-phase round trip", 0.9989999999999999, 0.999, 0.94905, 1.04895},
      {"eight steps", Steps(0.999, -4), Steps(0.999, 4), 0.94905, 1.04895},
      {"a thousand steps", 1.0, Steps(1.0, 1000), 0.95, 1.05},
      {"zero", 0.0, 0.0, -0.5, 0.5},
      {"negative", -2.0, Steps(-2.0, 3), -2.1, -1.9},
      {"tiny", 1e-300, Steps(1e-300, 5), 0.95e-300, 1.05e-300},
      {"huge", Steps(3e38, -5), 3e38, 2.85e38, 3.15e38},
      {"a real narrow range: one part in a billion", 0.999, 0.999000001, 0.999, 0.999000001},
      {"a real narrow range: one part in 1e11", 1.0, 1.00000000001, 1.0, 1.00000000001},
      {"tiny about zero", -1e-300, 1e-300, -1e-300, 1e-300},
      {"zero to tiny", 0.0, 1e-300, 0.0, 1e-300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double low = c.low, high = c.high;
    PadRange(low, high);
    const double size = std::max(std::fabs(c.paddedLow), std::fabs(c.paddedHigh));
    EXPECT_NEAR(low, c.paddedLow, kRoundingShare * size);
    EXPECT_NEAR(high, c.paddedHigh, kRoundingShare * size);
    if (c.paddedLow == c.low && c.paddedHigh == c.high) {
      EXPECT_EQ(low, c.low);
      EXPECT_EQ(high, c.high);
    }
  }
}

// The rounding a range's values carry from their sources: a loss in dB
// near 0 carries 20/ln 10 times its modulus's rounding, so a loss of
// 8.7e-4 dB (|S| 0.9999) spread over 2e-15 dB, or of 0 dB beside its noise,
// is one value; a loss that really varies by a billionth of a dB is not.
TEST(PadRange, EndsWithinTheRoundingTheirSourcesCarryArePadded) {
  const double decibel = 20 / std::log(10.0);
  struct Case {
    const char* what;
    double low, high, scale, paddedLow, paddedHigh;
  };
  const double loss = 8.686323961491e-4;  // -20 log10 0.9999
  const Case cases[] = {
      {"loss of |S| 0.9999 and its rounding", loss, loss + 2e-15, decibel, 0.95 * (loss + 1e-15),
       1.05 * (loss + 1e-15)},
      {"loss of |S| 1: 0 and its noise", 0.0, 9.6e-16, decibel, -0.5, 0.5},
      {"loss of |S| 1, noise both ways", -9.6e-16, 9.6e-16, decibel, -0.5, 0.5},
      {"pattern dB of one emitter", -1.9e-15, 0.0, decibel, -0.5, 0.5},
      {"phase of 0 rad and its rounding", -6e-17, -2e-17, 1.0, -0.5, 0.5},
      {"VSWR of |S| 0.9998, a ten-billionth apart", 9999.0, 9999.000001, 5e7, 0.95 * 9999.0000005,
       1.05 * 9999.0000005},
      {"a loss that varies by 1e-9 dB", loss, loss + 1e-9, decibel, loss, loss + 1e-9},
      {"a loss of 0 to 1e-9 dB", 0.0, 1e-9, decibel, 0.0, 1e-9},
      {"a phase that varies by 1e-9 rad", -1e-9, 0.0, 1.0, -1e-9, 0.0},
      {"no scale: as before", 0.0, 9.6e-16, 0.0, 0.0, 9.6e-16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double low = c.low, high = c.high;
    PadRange(low, high, c.scale);
    const double size = std::max(std::fabs(c.paddedLow), std::fabs(c.paddedHigh));
    EXPECT_NEAR(low, c.paddedLow, kRoundingShare * size);
    EXPECT_NEAR(high, c.paddedHigh, kRoundingShare * size);
    if (c.paddedLow == c.low && c.paddedHigh == c.high) {
      EXPECT_EQ(low, c.low);
      EXPECT_EQ(high, c.high);
    }
  }
}

// |S| of 0.999 (a WavePort table) or 0.8 (a solver's file) at phases
// turning through the circle comes back from its real and imaginary parts
// a rounding step or two apart: the automatic range is padded by 5 % of
// the value, the curve lies flat in its middle, and the eleven labels
// differ.
TEST(TransformData, AConstantModulusIsDrawnFlatUnderDistinctLabels) {
  struct Case {
    double modulus;
    std::vector<std::string> labels;
  };
  for (const Case& c : {Case{0.999,
                             {"0.949", "0.959", "0.969", "0.979", "0.989", "0.999", "1.01", "1.02",
                              "1.03", "1.04", "1.05"}},
                        Case{0.8,
                             {"0.76", "0.768", "0.776", "0.784", "0.792", " 0.8", "0.808", "0.816",
                              "0.824", "0.832", "0.84"}}}) {
    SCOPED_TRACE(c.modulus);
    std::vector<double> x, modulus;
    for (int k = 0; k < 40; ++k) {
      x.push_back(0.05 + 0.25 * k);
      modulus.push_back(std::abs(std::polar(c.modulus, 0.3 + 0.7 * k)));
    }
    ASSERT_NE(*std::min_element(modulus.begin(), modulus.end()),
              *std::max_element(modulus.begin(), modulus.end()))
        << "the round trip no longer rounds: the case shows nothing";
    std::vector<GraphRecord> graphs;
    graphs.push_back(PatternGraph(x, modulus));
    PlotState s = RangeState(0, 1, 0, 1);
    s.nAFlagX = 1;
    s.nAFlagY = 1;
    s.nYType = 2;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, test_support::AnglePlotFlavour(), points);
    EXPECT_NEAR(s.Ymin, 0.95 * c.modulus, 1e-12);
    EXPECT_NEAR(s.Ymax, 1.05 * c.modulus, 1e-12);
    const std::vector<DrawnGraphPoints> drawn = BuildLogicalPoints(s, graphs, points);
    ASSERT_FALSE(drawn[0].empty());
    // Flat: one logical unit of rounding at most (the plot is thousands high).
    const auto [lowest, highest] = std::minmax_element(
        drawn[0].begin(), drawn[0].end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    EXPECT_LE(highest->y - lowest->y, 1);
    EXPECT_EQ(AxisLabels("%4.3lg", s.Ymin, s.Ymax, 10), c.labels);
  }
}

TEST(PeakEnvelope, BeforeTheFirstExtremumThePointTwoPlacesBack) {
  const std::vector<double> rising = PeakEnvelope({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
  EXPECT_EQ(rising, (std::vector<double>{0, 0, 0, 0, 3, 4}));
}

TEST(TransformData, AutomaticRanges) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    int autoX;
    double xmin, xmax, ymin, ymax;
  };
  for (const Case& c : {
           Case{"one point at 0,0", {0}, {0}, 1, -0.5, 0.5, -0.5, 0.5},
           Case{"constant 2", {0, 1, 2}, {2, 2, 2}, 1, 0, 2, 1.9, 2.1},
           // X stays 1..3: the points at 0 and 4 do not count for Y.
           Case{"manual X", {0, 1, 2, 3, 4}, {9, 1, 5, 2, -7}, 0, 1, 3, 1, 5},
           Case{"no finite Y", {0, 1}, {0, 0}, 1, 0, 1, 0, 1},
       }) {
    std::vector<GraphRecord> graphs;
    graphs.push_back(PatternGraph(c.x, c.y));
    PlotState s = RangeState(1, 3, 7, 8);
    s.nAFlagX = c.autoX;
    s.nAFlagY = 1;
    // Amplitudes 0 give -inf in dB: no part in the extents.
    s.nYType = std::string(c.what) == "no finite Y" ? 3 : 2;
    std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
    TransformData(s, graphs, test_support::AnglePlotFlavour(), points);
    EXPECT_DOUBLE_EQ(s.Xmin, c.xmin) << c.what;
    EXPECT_DOUBLE_EQ(s.Xmax, c.xmax) << c.what;
    EXPECT_DOUBLE_EQ(s.Ymin, c.ymin) << c.what;
    EXPECT_DOUBLE_EQ(s.Ymax, c.ymax) << c.what;
  }
}

TEST(TransformData, HiddenGraphsAndReversedManualRanges) {
  std::vector<GraphRecord> graphs;
  graphs.push_back(PatternGraph({5, 6}, {1, 2}));
  graphs[0].DrawFlag = 0;
  PlotState automatic;
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  TransformData(automatic, graphs, test_support::AnglePlotFlavour(), points);
  EXPECT_EQ(std::vector<double>({automatic.Xmin, automatic.Xmax, automatic.Ymin, automatic.Ymax}),
            std::vector<double>({0, 1, 0, 1}));
  PlotState reversed = RangeState(3, 1, 2, 1);
  TransformData(reversed, graphs, test_support::AnglePlotFlavour(), points);
  EXPECT_EQ(std::vector<double>({reversed.Xmin, reversed.Xmax, reversed.Ymin, reversed.Ymax}),
            std::vector<double>({0, 1, 0, 1}));
}

// A code's name is its entry's; an unknown code takes the first entry's
// name, and an empty table none.
TEST(AxisTypeName, ByCodeElseTheFirstEntry) {
  const AxisTypeTable table = {{4, "four"}, {2, "two"}};
  EXPECT_EQ(AxisTypeName(table, 2), "two");
  EXPECT_EQ(AxisTypeName(table, 4), "four");
  EXPECT_EQ(AxisTypeName(table, 0), "four");
  EXPECT_EQ(AxisTypeName({}, 0), "");
}

// Points at x 0..5 with y 0 1 1 1 1 0 over X 0..5, Y 0..1: the inner points
// of the run at 1 are dropped.
TEST(BuildLogicalPoints, RunsKeepTheirEndsAndClippingKeepsTheRange) {
  std::vector<GraphRecord> graphs;
  graphs.push_back(PatternGraph({0, 1, 2, 3, 4, 5}, {0, 1, 1, 1, 1, 0}));
  graphs.push_back(PatternGraph({0, 1, 2, 3, 4, 5}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
  graphs.push_back(PatternGraph({0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}));
  graphs[2].DrawFlag = 0;
  PlotState s = RangeState(0, 5, 0, 1);
  s.nYType = 2;
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  TransformData(s, graphs, test_support::AnglePlotFlavour(), points);
  std::vector<DrawnGraphPoints> drawn = BuildLogicalPoints(s, graphs, points);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0],
            (DrawnGraphPoints{{2000, -18000}, {5200, -2000}, {14800, -2000}, {18000, -18000}}));
  // The point before the one on the range's end stays too.
  EXPECT_EQ(drawn[1], (DrawnGraphPoints{{2000, -10000}, {14800, -10000}, {18000, -10000}}));
  EXPECT_TRUE(drawn[2].empty());
  // X 1.5..3.5 keeps the points at 2 and 3 only; the line runs on to the
  // edges.
  s.Xmin = 1.5;
  s.Xmax = 3.5;
  drawn = BuildLogicalPoints(s, graphs, points);
  constexpr PointPlace kEdge = PointPlace::kEdge;
  EXPECT_EQ(drawn[0], (DrawnGraphPoints{{2000, -2000, false, kEdge},
                                        {6000, -2000},
                                        {14000, -2000},
                                        {18000, -2000, false, kEdge}}));
}

// A peak 0.1 .. 1 .. 0.1 at x 0..4 seen through Y 0.1..0.775: the line is
// cut where it crosses 0.775, at x 1.5 and 2.5 (logical 8000 and 12000);
// the peak's point is outside and gets no marker. Values with no finite
// plotted value leave a gap.
TEST(BuildLogicalPoints, AZoomedPeakIsCutAtTheTopEdge) {
  std::vector<GraphRecord> graphs;
  graphs.push_back(PatternGraph({0, 1, 2, 3, 4}, {0.1, 0.55, 1.0, 0.55, 0.1}));
  PlotState s = RangeState(0, 4, 0.1, 0.775);
  s.nYType = 2;
  std::vector<ViewGraphPoints> points = MakeGraphPoints(graphs);
  TransformData(s, graphs, test_support::AnglePlotFlavour(), points);
  const std::vector<DrawnGraphPoints> drawn = BuildLogicalPoints(s, graphs, points);
  ASSERT_EQ(drawn[0].size(), 7u);
  // 0.55 lies at 16000 × 0.45 / 0.675 - 18000 = -7333.3.
  constexpr PointPlace kIn = PointPlace::kInside;
  constexpr PointPlace kEdge = PointPlace::kEdge;
  const DrawnGraphPoints expected{
      {2000, -18000, false, kIn},   {6000, -7333, false, kIn},
      {8000, -2000, false, kEdge},  {10000, -2000, false, PointPlace::kOutside},
      {12000, -2000, false, kEdge}, {14000, -7333, false, kIn},
      {18000, -18000, false, kIn}};
  EXPECT_EQ(drawn[0], expected);

  // A zero pattern in dB has no value at x 2.
  graphs[0] = PatternGraph({0, 1, 2, 3, 4}, {0.1, 0.5, 0.0, 0.5, 0.1});
  s = RangeState(0, 4, 0, 1);
  s.nYType = 3;
  s.nAFlagY = 1;
  points = MakeGraphPoints(graphs);
  TransformData(s, graphs, test_support::AnglePlotFlavour(), points);
  EXPECT_DOUBLE_EQ(s.Ymin, -20);
  EXPECT_NEAR(s.Ymax, 20 * std::log10(0.5), 1e-12);
  const DrawnGraphPoints line = BuildLogicalPoints(s, graphs, points)[0];
  ASSERT_EQ(line.size(), 5u);
  EXPECT_EQ(line[2].place, PointPlace::kOutside);
  EXPECT_TRUE(line[3].gapBefore);
  EXPECT_FALSE(HasOnlyNonFiniteValues(points[0]));
  graphs[0] = PatternGraph({0, 1}, {0.0, 0.0});
  points = MakeGraphPoints(graphs);
  TransformData(s, graphs, test_support::AnglePlotFlavour(), points);
  EXPECT_TRUE(HasOnlyNonFiniteValues(points[0]));
}

TEST(MarkerStep, AboutTwentyMarkersWhenReduced) {
  EXPECT_EQ(MarkerStep(100, 1), 6);  // 0, 6, ..., 96
  EXPECT_EQ(MarkerStep(19, 1), 1);
  EXPECT_EQ(MarkerStep(20, 1), 2);
  EXPECT_EQ(MarkerStep(100, 0), 1);
}

TEST(ValidateAxisFormat, OneFloatingConversionOnly) {
  struct Case {
    std::string format;
    bool accepted;
  };
  for (const Case& c :
       {Case{"%4.3lg", true}, Case{"%5.2lf%%", true}, Case{"x=%-+ #08.3E s", true},
        Case{"%g", true}, Case{"%d", false}, Case{"%g %g", false}, Case{"%s", false},
        Case{"%5.2l", false}, Case{"no conversion", false}, Case{"%%", false}, Case{"%n", false},
        Case{"%lg" + std::string(61, 'x'), true}, Case{"%lg" + std::string(62, 'x'), false},
        // A label is at most 30 wide and 30 digits after the point.
        Case{"%30.30lf", true}, Case{"%.31f", false}, Case{"%31g", false},
        Case{"%.2000000f", false}, Case{"%-0031.2f", false}, Case{"%-0030.2f", true},
        Case{"%99999999999999999999999g", false},
        // The conversions of the output formats: F too, x and d not.
        Case{"%F", true}, Case{"%8.2lF", true}, Case{"%x", false}, Case{"%.3g%n", false}}) {
    EXPECT_EQ(ValidateAxisFormat(c.format), c.accepted ? c.format : "%4.3lg") << c.format;
  }
}

TEST(AxisFormatFieldsFit, WidthAndPrecisionAtMost30InEveryConversion) {
  struct Case {
    std::string format;
    bool fits;
  };
  for (const Case& c :
       {Case{"%4.3lg", true}, Case{"%30.30f", true}, Case{"no conversion", true},
        Case{"%%.99f", true}, Case{"%.2000000f", false}, Case{"%31e", false},
        Case{"%d and %.31f", false}, Case{"%40d", false}, Case{"%g %.31g", false}}) {
    EXPECT_EQ(AxisFormatFieldsFit(c.format), c.fits) << c.format;
  }
}

TEST(ViewportYType, NormirovkaIsTheCodeTwoAbove) {
  EXPECT_EQ(ViewportYChoiceOf(3), (ViewportYChoice{1, true}));
  EXPECT_EQ(ViewportYChoiceOf(2), (ViewportYChoice{0, true}));
  EXPECT_EQ(ViewportYChoiceOf(1), (ViewportYChoice{1, false}));
  EXPECT_EQ(YTypeOfViewportChoice({1, true}), 3);
  EXPECT_EQ(YTypeOfViewportChoice({0, false}), 0);
}

}  // namespace

// Labels summed line by line printed "5.55e-17" or "2.22e-16" for zero;
// the expected texts are the decimal values of the range's tenths.
TEST(GridLabelValue, EachLabelFromTheRangeAndZeroIsZero) {
  struct Case {
    double low, high;
    const char* labels;  // the 11 labels, "%.3g", from low to high
  } cases[] = {
      {-1, 1, "-1 -0.8 -0.6 -0.4 -0.2 0 0.2 0.4 0.6 0.8 1"},
      {-0.5, 0.5, "-0.5 -0.4 -0.3 -0.2 -0.1 0 0.1 0.2 0.3 0.4 0.5"},
      {-0.3, 0.7, "-0.3 -0.2 -0.1 0 0.1 0.2 0.3 0.4 0.5 0.6 0.7"},
      {-1.2, 0.8, "-1.2 -1 -0.8 -0.6 -0.4 -0.2 0 0.2 0.4 0.6 0.8"},
      {-0.6, 0.4, "-0.6 -0.5 -0.4 -0.3 -0.2 -0.1 0 0.1 0.2 0.3 0.4"},
      {-180, 180, "-180 -144 -108 -72 -36 0 36 72 108 144 180"},
      // A range of tiny numbers keeps its labels: only zero is snapped.
      {-1e-20, 1e-20, "-1e-20 -8e-21 -6e-21 -4e-21 -2e-21 0 2e-21 4e-21 6e-21 8e-21 1e-20"},
      {1, 2, "1 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2"},
  };
  for (const Case& c : cases) {
    std::string labels;
    for (int k = 0; k <= 10; ++k)
      labels += (k ? " " : "") + platform::FormatC("%.3g", GridLabelValue(c.low, c.high, k, 10));
    EXPECT_EQ(labels, c.labels) << c.low << " .. " << c.high;
  }
  EXPECT_EQ(GridLabelValue(-0.3, 0.7, 3, 10), 0.0);
  EXPECT_FALSE(std::signbit(GridLabelValue(-1.2, 0.8, 6, 10)));
}
