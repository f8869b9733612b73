// The range commands on a plot state against hand-computed ranges.

#include "plot_framework/plot/range_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "plot_framework/test_support/test_flavours.h"

using namespace kor;

namespace {

// Builds a state with the given ranges. Y is always the user's (nAFlagY 0). X is the user's while
// autoX stays 0; the case "Home, X automatic" sets it to 1.
PlotState Ranges(double xmin, double xmax, double ymin, double ymax, int autoX = 0) {
  PlotState s;
  s.Xmin = xmin;
  s.Xmax = xmax;
  s.Ymin = ymin;
  s.Ymax = ymax;
  s.nAFlagX = autoX;
  s.nAFlagY = 0;
  return s;
}

// Each command runs on a copy of its case's state. Traced from the expectations: a zoom in halves
// the span about its centre (0..4 to 1..3) and a zoom out doubles it (to -2..6). A shift moves the
// range by a tenth of its span (0..10 to -1..9). X changes answer kRecompute, changes to Y alone
// answer kRescale, and ZoomBoth answers kRescale too.
TEST(RangeCommands, ZoomShiftAndEdges) {
  // In radians this flavour's X edges work like this: Home puts Xmin at 0 and End puts Xmax at π,
  // both keeping the span of 2. Automatic X spans -π..π.
  const PlotFlavour flavour = test_support::AnglePlotFlavour();
  using F = RangeFollowUp;
  struct Case {
    const char* what;
    std::function<F(PlotState&)> command;
    PlotState before;
    double xmin, xmax, ymin, ymax;
    F followUp;
  };
  const Case cases[] = {
      {"Zoom +X", [](PlotState& s) { return ZoomX(s, true); }, Ranges(0, 4, 0, 1), 1, 3, 0, 1,
       F::kRecompute},
      {"Zoom -X", [](PlotState& s) { return ZoomX(s, false); }, Ranges(0, 4, 0, 1), -2, 6, 0, 1,
       F::kRecompute},
      {"Zoom +Y", [](PlotState& s) { return ZoomY(s, true); }, Ranges(0, 4, 0, 1), 0, 4, 0.25, 0.75,
       F::kRescale},
      {"Zoom -", [](PlotState& s) { return ZoomBoth(s, false); }, Ranges(0, 4, 0, 1), -2, 6, -0.5,
       1.5, F::kRescale},
      {"X decrement", [](PlotState& s) { return ShiftX(s, -1); }, Ranges(0, 10, 0, 1), -1, 9, 0, 1,
       F::kRecompute},
      {"Y increment", [](PlotState& s) { return ShiftY(s, 1); }, Ranges(0, 10, 0, 1), 0, 10, 0.1,
       1.1, F::kRescale},
      {"Home", [&](PlotState& s) { return MoveXToEdge(s, flavour, false); }, Ranges(1, 3, 0, 1), 0,
       2, 0, 1, F::kRecompute},
      {"End", [&](PlotState& s) { return MoveXToEdge(s, flavour, true); }, Ranges(1, 3, 0, 1),
       1.141592653589, 3.141592653589, 0, 1, F::kRecompute},
      {"Home, X automatic", [&](PlotState& s) { return MoveXToEdge(s, flavour, false); },
       Ranges(1, 3, 0, 1, 1), 1, 3, 0, 1, F::kNothing},
      {"Auto X on", [&](PlotState& s) { return ToggleAutoX(s, flavour); }, Ranges(1, 3, 0, 1),
       -3.141592653589, 3.141592653589, 0, 1, F::kRecompute},
      {"Resize window", [&](PlotState& s) { return ResizeWindow(s, flavour); }, Ranges(1, 3, 0, 1),
       -3.141592653589, 3.141592653589, 0, 1, F::kRecompute},
  };
  for (const Case& c : cases) {
    PlotState s = c.before;
    EXPECT_EQ(c.command(s), c.followUp) << c.what;
    // The literals cut π at 12 decimals, about 7.9e-13 short of it, which this tolerance of 1e-12
    // admits.
    EXPECT_NEAR(s.Xmin, c.xmin, 1e-12) << c.what;
    EXPECT_NEAR(s.Xmax, c.xmax, 1e-12) << c.what;
    EXPECT_NEAR(s.Ymin, c.ymin, 1e-12) << c.what;
    EXPECT_NEAR(s.Ymax, c.ymax, 1e-12) << c.what;
  }
  // With nXType 1 the same flavour's edges are in degrees. End gives 178..180, and the toggle
  // turns nAFlagX from 0 to 1 with X at -180..180.
  PlotState degrees = Ranges(1, 3, 0, 1);
  degrees.nXType = 1;
  MoveXToEdge(degrees, flavour, true);
  EXPECT_DOUBLE_EQ(degrees.Xmin, 178);
  EXPECT_DOUBLE_EQ(degrees.Xmax, 180);
  ToggleAutoX(degrees, flavour);
  EXPECT_EQ(degrees.nAFlagX, 1);
  EXPECT_DOUBLE_EQ(degrees.Xmin, -180);
  EXPECT_DOUBLE_EQ(degrees.Xmax, 180);
}

// With the client corner at 20000, -15000, the plot's right edge ends 6000 units in from the
// corner's x. Its bottom ends 1500 above the corner's depth, stored as a positive 13500. The fit
// answers kRescale.
TEST(RangeCommands, FitViewportToTheClientArea) {
  PlotState s;
  // A client corner at 20000, -15000 (logical y is negative downwards).
  EXPECT_EQ(FitViewport(s, 20000, -15000), RangeFollowUp::kRescale);
  EXPECT_EQ(s.PlotRight, 14000);
  EXPECT_EQ(s.PlotBottom, 13500);
  EXPECT_EQ(s.ReadoutBox, (LogicalRect{15200, -12500, 23200, -10500}));
}

// A side under 10% of its plot span leaves that axis's range as it was and sets its automatic
// flag. A larger side sets the range from its share and clears the flag. For example, y
// -18000..-10000 is half of 16000 units, so Y becomes 0..0.5. When both sides are under 10%,
// nothing changes and the answer is kNothing.
TEST(RangeCommands, RubberBandsByTheirShareOfTheRanges) {
  PlotState s;
  struct Case {
    const char* what;
    LogicalRect box;
    double xmin, xmax, ymin, ymax;
    int autoX, autoY;
  };
  // X 0..10 over 2000..18000, Y 0..1 over -18000..-2000.
  for (const Case& c : {
           Case{"5% X, 50% Y", {2000, -10000, 2800, -18000}, 0, 10, 0, 0.5, 1, 0},
           Case{"50% X, 5% Y", {2000, -17200, 10000, -18000}, 0, 5, 0, 1, 0, 1},
           Case{"under 10%", {2000, -17200, 2800, -18000}, 0, 10, 0, 1, 1, 0},
       }) {
    // s is shared by all the cases, so the plot box, ranges and flags are reset on each pass.
    s.PlotLeft = 2000;
    s.PlotRight = 18000;
    s.PlotTop = 2000;
    s.PlotBottom = 18000;
    s.Xmin = 0;
    s.Xmax = 10;
    s.Ymin = 0;
    s.Ymax = 1;
    s.nAFlagX = 1;
    s.nAFlagY = 0;
    s.ZoomBox = c.box;
    EXPECT_EQ(ApplyRubberBand(s) == RangeFollowUp::kNothing, std::string(c.what) == "under 10%");
    EXPECT_DOUBLE_EQ(s.Xmin, c.xmin) << c.what;
    EXPECT_DOUBLE_EQ(s.Xmax, c.xmax) << c.what;
    EXPECT_DOUBLE_EQ(s.Ymin, c.ymin) << c.what;
    EXPECT_DOUBLE_EQ(s.Ymax, c.ymax) << c.what;
    EXPECT_EQ(s.nAFlagX, c.autoX) << c.what;
    EXPECT_EQ(s.nAFlagY, c.autoY) << c.what;
  }
}

}  // namespace
