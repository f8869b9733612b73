// Room for the grid labels: the plot's left edge for the widest Y label,
// and how labels too long for their share of an axis are thinned out or
// set smaller. Logical units (0.01 mm); the expected values by hand.

#include "plot_framework/plot/label_room.h"

#include <gtest/gtest.h>

using namespace kor;

namespace {

TEST(PlotLeftForLabels, TheWidestYLabelEndsClearOfTheAxis) {
  struct Case {
    const char* what;
    int widest, plotRight, plotLeft;
  };
  const Case cases[] = {
      {"short labels keep the usual edge", 1200, 18000, 2000},
      {"a label that just fits", 2000 - 100 - 250, 18000, 2000},
      {"one unit wider moves the edge one unit", 2000 - 100 - 250 + 1, 18000, 2001},
      {"\"0.80000000072\" at 4.2 mm text", 2600, 18000, 2950},
      {"no wider than half the plot", 12000, 18000, 9000},
      {"a narrow window keeps the usual edge", 2600, 3000, 2000},
      {"no labels", 0, 18000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int left = PlotLeftForLabels(c.widest, c.plotRight);
    EXPECT_EQ(left, c.plotLeft);
    const double scale = YLabelScale(c.widest, left);
    // Set in a size that ends the label kYLabelGap before the axis.
    EXPECT_LE(kYLabelLeft + scale * c.widest + kYLabelGap, left + 1e-9);
    if (kYLabelLeft + c.widest + kYLabelGap <= left) {
      EXPECT_EQ(scale, 1.0);
    }
  }
}

// Grid lines 1600 apart (a plot 16 cm wide): labels of 9 and 10
// characters ("2.984e+09", "2.9844e+09") and the long ones of a range
// zoomed far out.
TEST(ThinLabels, EverySecondThenEveryFourthThenSmaller) {
  struct Case {
    int step, extent;
    LabelThinning fit;
  };
  const Case cases[] = {
      {1600, 1200, {1, 1.0}}, {1600, 1500, {1, 1.0}},  {1600, 1501, {2, 1.0}},
      {1600, 1900, {2, 1.0}}, {1600, 3100, {2, 1.0}},  {1600, 3101, {4, 1.0}},
      {1600, 6300, {4, 1.0}}, {1600, 12600, {4, 0.5}}, {100, 500, {4, 0.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.extent);
    const LabelThinning fit = ThinLabels(c.step, c.extent);
    EXPECT_EQ(fit.stride, c.fit.stride);
    EXPECT_DOUBLE_EQ(fit.scale, c.fit.scale);
    // Neighbouring drawn labels never touch.
    EXPECT_LE(fit.scale * c.extent + kLabelGap, fit.stride * c.step + 1e-9);
  }
}

}  // namespace
