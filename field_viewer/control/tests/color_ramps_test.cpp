// The ramps of the "Auto color" dialog and the colours of the swatches.

#include "field_viewer/control/color_ramps.h"

#include <gtest/gtest.h>

using namespace kor;

namespace {

LevelColors Filled(ColorRef c) {
  LevelColors colors;
  colors.fill(c);
  return colors;
}

LevelColors Numbered() {
  LevelColors colors;
  for (int i = 0; i < kLevelCount; ++i) colors[i] = MakeColorRef(i, 2 * i, 3 * i);
  return colors;
}

TEST(ColorRamps, LevelsCloserThanTwoOrOutsideChangeNothing) {
  const std::vector<std::pair<int, int>> cases = {{3, 4}, {4, 3}, {5, 5}, {-1, 10}, {0, 20}};
  for (const auto& [start, end] : cases) {
    for (int ramp = 0; ramp < 4; ++ramp) {
      LevelColors colors = Numbered();
      if (ramp == 0)
        AutoSetRamp(colors, start, end);
      else
        AutoSetPeakRamp(colors, start, end, static_cast<RampChannel>(ramp - 1));
      EXPECT_EQ(colors, Numbered()) << start << "," << end << " ramp " << ramp;
    }
  }
}

TEST(ColorRamps, TheOrderOfTheLevelsDoesNotMatter) {
  for (int ramp = 0; ramp < 4; ++ramp) {
    LevelColors a = Filled(0), b = Filled(0);
    a[0] = b[0] = 0x102030;
    a[19] = b[19] = 0xF0E0D0;
    if (ramp == 0) {
      AutoSetRamp(a, 19, 0);
      AutoSetRamp(b, 0, 19);
    } else {
      AutoSetPeakRamp(a, 19, 0, static_cast<RampChannel>(ramp - 1));
      AutoSetPeakRamp(b, 0, 19, static_cast<RampChannel>(ramp - 1));
    }
    EXPECT_EQ(a, b) << ramp;
  }
}

TEST(ColorRamps, AutoSetStepsEachChannelInWholeSteps) {
  LevelColors colors = Filled(0x777777);
  colors[0] = 0x000000;
  colors[19] = 0x0000FF;  // red 255
  AutoSetRamp(colors, 0, 19);
  // 255 / 19 = 13 (truncated): level k has red 13 k.
  EXPECT_EQ(ColorRed(colors[1]), 13);
  EXPECT_EQ(ColorRed(colors[18]), 234);
  EXPECT_EQ(colors[19], 0x0000FFu);
  EXPECT_EQ(ColorGreen(colors[10]), 0);
  // Only the levels between the ends change.
  colors = Filled(0x777777);
  colors[5] = 0x0A0A0A;
  colors[9] = 0x020202;
  AutoSetRamp(colors, 9, 5);
  EXPECT_EQ(colors[6], 0x080808u);  // (2 − 10) / 4 = −2 per level
  EXPECT_EQ(colors[8], 0x040404u);
  EXPECT_EQ(colors[4], 0x777777u);
  EXPECT_EQ(colors[10], 0x777777u);
}

TEST(ColorRamps, PeakRisesToTheMiddleAndFallsAgain) {
  LevelColors colors = Filled(0);
  AutoSetPeakRamp(colors, 0, 19, RampChannel::kRed);
  // 512 / 19 = 26 per level up to level 9, then −26 per level.
  for (int k = 0; k <= 9; ++k) EXPECT_EQ(ColorRed(colors[k]), 26 * k) << k;
  for (int k = 10; k <= 18; ++k) EXPECT_EQ(ColorRed(colors[k]), 234 - 26 * (k - 9)) << k;
  EXPECT_EQ(ColorRed(colors[19]), 0);
  EXPECT_EQ(ColorGreen(colors[9]) + ColorBlue(colors[9]), 0);
}

TEST(ColorRamps, PeakAboveTheTopStaysAtTheTop) {
  // Levels 0..2 black: up = 512 / 2 = 256 would wrap level 1 to black.
  LevelColors colors = Filled(0);
  AutoSetPeakRamp(colors, 0, 2, RampChannel::kGreen);
  EXPECT_EQ(ColorGreen(colors[1]), 255);
  // From blue 100 to 0 over 4 levels: up (512 − 200) / 4 = 78, down
  // −512 / 4 = −128; the peak 256 at level 2 is held at 255, the fall
  // goes on from 256.
  colors = Filled(0);
  colors[0] = MakeColorRef(0, 0, 100);
  AutoSetPeakRamp(colors, 0, 4, RampChannel::kBlue);
  EXPECT_EQ(ColorBlue(colors[1]), 178);
  EXPECT_EQ(ColorBlue(colors[2]), 255);
  EXPECT_EQ(ColorBlue(colors[3]), 128);
}

TEST(ColorRamps, LevelDialogSwatches) {
  LevelColors colors = Filled(0x123456);
  colors[19] = 0x0000FF;
  colors[0] = 0x000000;
  // 255 − 255 / 19 = 241.58, truncated.
  EXPECT_EQ(ColorRed(LevelSwatchColor(colors, true, 1)), 241);
  EXPECT_EQ(ColorRed(LevelSwatchColor(colors, true, 19)), 0);
  EXPECT_EQ(LevelSwatchColor(colors, true, 0), 0x0000FFu);
  EXPECT_EQ(LevelSwatchColor(colors, false, 1), colors[18]);
  EXPECT_EQ(LevelSwatchColor(colors, false, 19), colors[0]);
  // The page's gradient: 140 lines from colour 19 to colour 0.
  EXPECT_EQ(ColorRed(GradientLineColor(colors, 0)), 255);
  EXPECT_EQ(ColorRed(GradientLineColor(colors, 139)), 0);
  EXPECT_EQ(ColorRed(GradientLineColor(colors, 1)), 253);  // 255 − 255 / 139 = 253.17
}

}  // namespace
