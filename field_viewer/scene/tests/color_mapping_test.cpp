// Value-to-colour rules, checked against levels worked out by hand.

#include "field_viewer/scene/color_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kor;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One height with its expected level in the signed display and in the modulus display.
struct LevelCase {
  double x;
  int signedLevel;
  int modulusLevel;
};

TEST(ColorMapping, FieldLevels) {
  // signed: int(|(x + 1) / 2| · 19); modulus: int(|x| · 19); x clamped
  // to ±1.0001 first, the level to 0..19.
  const std::vector<LevelCase> cases = {
      {0.0, 9, 0},   {1.0, 19, 19}, {-1.0, 0, 19},  {0.5, 14, 9}, {-0.5, 4, 9},
      {5.0, 19, 19}, {-5.0, 0, 19}, {0.99, 18, 18}, {kNaN, 0, 0},
  };
  // Worked through: x = 0.5 is (1.5 / 2) · 19 = 14.25, so 14 signed, and 0.5 · 19 = 9.5, so 9 by
  // modulus; x = −1 is level 0 signed but 19 by modulus.
  ViewSettings s;
  for (const LevelCase& c : cases) {
    s.DrawFieldModulFlag = 0;
    EXPECT_EQ(FieldLevel(s, c.x), c.signedLevel) << c.x;
    s.DrawFieldModulFlag = 1;
    EXPECT_EQ(FieldLevel(s, c.x), c.modulusLevel) << c.x;
  }
}

TEST(ColorMapping, FieldColourIsItsLevelColourOver256) {
  ViewSettings s;
  s.Blend = 60;
  // x = 1 is level 19 in either display, so the result does not depend on the flag.
  const GLColor c = FieldColor(s, 1.0);
  EXPECT_FLOAT_EQ(c.r, 255.0f / 256.0f);  // level 19 is white
  EXPECT_FLOAT_EQ(c.g, 0.99609375f);
  EXPECT_FLOAT_EQ(c.a, 0.6f);
  const GLColor zero = FieldColor(s, 0.0);  // level 9 = 0x0096B946
  EXPECT_FLOAT_EQ(zero.r, 0x46 / 256.0f);
  EXPECT_FLOAT_EQ(zero.g, 0xB9 / 256.0f);
  EXPECT_FLOAT_EQ(zero.b, 0x96 / 256.0f);
}

TEST(ColorMapping, RampRunsFromLevel0ToLevel19) {
  ViewSettings s;
  s.ColorResolution = 1;
  s.ColorZField[0] = MakeColorRef(0, 255, 100);
  s.ColorZField[19] = MakeColorRef(255, 0, 100);
  // t = 0.5 (x = 0): ((c19 − c0)/255 · 128 + c0)/256.
  const GLColor mid = FieldColor(s, 0.0);
  EXPECT_NEAR(mid.r, (255.0 / 255.0 * 128.0) / 256.0, 1e-6);
  EXPECT_NEAR(mid.g, (-255.0 / 255.0 * 128.0 + 255.0) / 256.0, 1e-6);
  EXPECT_NEAR(mid.b, 100.0 / 256.0, 1e-6);
  // x = −1 is t = 0, so the ramp gives level 0's colour exactly; a NaN height also gives t = 0.
  const GLColor bottom = FieldColor(s, -1.0);
  EXPECT_NEAR(bottom.r, 0.0, 1e-6);
  EXPECT_NEAR(bottom.g, 255.0 / 256.0, 1e-6);
  const GLColor nan = FieldColor(s, kNaN);
  EXPECT_NEAR(nan.g, 255.0 / 256.0, 1e-6);
}

TEST(ColorMapping, MarkerIsTheInverseOfTheModulusColour) {
  ViewSettings s;
  // |−1| is level 19, white: the marker is 1 − 255/256.
  const GLColor c = MarkerColor(s, -1.0);
  EXPECT_FLOAT_EQ(c.r, 1.0f - 255.0f / 256.0f);
  EXPECT_FLOAT_EQ(c.b, 1.0f - 255.0f / 256.0f);
  // x = 0 gives modulus position 0, so the marker inverts level 0's colour.
  const GLColor zero = MarkerColor(s, 0.0);  // level 0 = 0x00FF0064
  EXPECT_FLOAT_EQ(zero.r, 1.0f - 0x64 / 256.0f);
  EXPECT_FLOAT_EQ(zero.b, 1.0f - 0xFF / 256.0f);
}

TEST(ColorMapping, EpsLevels) {
  // 0.95 gives 19.5, truncated to 19; 2.0 is above 1 and maps straight to 19; −3 becomes −1.0001,
  // whose −0.001 truncates to 0.
  const std::vector<std::pair<double, int>> cases = {{0.0, 10}, {0.95, 19}, {1.0, 19},  {-1.0, 0},
                                                     {2.0, 19}, {-3.0, 0},  {-0.45, 5}, {kNaN, 0}};
  for (const auto& [x, level] : cases) EXPECT_EQ(EpsLevel(x), level) << x;
  ViewSettings s;
  const GLColor c = EpsColor(s, 0.0);
  EXPECT_FLOAT_EQ(c.r, ColorRed(s.ColorZEps[10]) / 256.0f);
  EXPECT_FLOAT_EQ(c.a, 0.8f);
}

// 106 lies between the input kinds and the magnetic wall and falls through to the dielectric
// colour, as do 0 and 7.
TEST(ColorMapping, TopologyColourByKind) {
  ViewSettings s;
  s.TopologyBlend = 50;
  const std::vector<std::pair<int, ColorRef>> cases = {
      {100, s.AbsorberColor}, {101, s.MetalColor}, {102, s.InputColor}, {105, s.InputColor},
      {107, s.MagneticColor}, {0, s.EpsColor},     {106, s.EpsColor},   {7, s.EpsColor}};
  for (const auto& [kind, ref] : cases) {
    const GLColor c = TopologyColor(s, kind);
    EXPECT_FLOAT_EQ(c.r, ColorRed(ref) / 256.0f) << kind;
    EXPECT_FLOAT_EQ(c.g, ColorGreen(ref) / 256.0f) << kind;
    EXPECT_FLOAT_EQ(c.b, ColorBlue(ref) / 256.0f) << kind;
    EXPECT_FLOAT_EQ(c.a, 0.5f) << kind;
  }
}

}  // namespace
