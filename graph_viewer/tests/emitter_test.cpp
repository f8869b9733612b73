/*
 * These tests cover cIzl, one emitter, through its public calls only. They check whether an angle
 * lies in the emitter's sector, including sectors that wrap through 0. They check how the element
 * expression is turned into a value, and what the emitter gives outside its sector. They also
 * check that very small amplitudes become exactly zero. Each case builds its emitter with the
 * Emitter helper from angles in degrees. Tests that evaluate expressions open a
 * ScopedExpressionContext first, so their radian setting stays inside the test.
 */
#include "graph_viewer/emitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "pattern_test_files.h"

using namespace kor;

using patterntest::kTruePi;

namespace {

// Factor that turns the degree values of the tables into the radians that the cIzl setters and
// IsInSector take.
constexpr double kDeg = kTruePi / 180;
constexpr double kTiny = 1.1754943508222875e-38;

// Builds an emitter from a sector in degrees, converted to radians, plus an element text and an
// amplitude, which defaults to 1.
cIzl Emitter(double fiMinDeg, double fiMaxDeg, const std::string& element, double amplitude = 1) {
  cIzl e;
  e.SetFiMin(fiMinDeg * kDeg);
  e.SetFiMax(fiMaxDeg * kDeg);
  e.SetElementExpression(element);
  e.SetAmplitude(amplitude);
  return e;
}

TEST(Emitter, SectorTable) {
  // The 300..60 rows wrap through 0. At 350, 30 and -10 (that is, 350) the angle is inside, and at
  // 180 it is outside. Both ends count, so 60 is inside and 61 is not. 405 is read as 45, and a
  // sector of zero width (90..90) holds just its one angle.
  struct Case {
    double fiMin, fiMax, phi;
    const char* element;
    bool inside;
  } cases[] = {
      {300, 60, 350, "1.", true},        {300, 60, 30, "1.", true},
      {300, 60, 180, "1.", false},       {300, 60, -10, "1.", true},
      {300, 60, 60, "1.", true},         {300, 60, 61, "1.", false},
      {0, 90, 45, "cos(f)", true},       {0, 90, 90.5, "cos(f)", false},
      {0, 90, 360 + 45, "cos(f)", true}, {-180, 180, 123, "sin(f)", true},
      {90, 90, 90, "1.", true},          {90, 90, 91, "1.", false},
      {10, 20, 200, "", true},  // no element expression: everywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.fiMin << ".." << c.fiMax << " at " << c.phi << " " << c.element);
    EXPECT_EQ(Emitter(c.fiMin, c.fiMax, c.element).IsInSector(c.phi * kDeg), c.inside);
  }
}

TEST(Emitter, KindFollowsTheExactText) {
  // The context keeps SetTrigInRadians from reaching the global evaluator, which other tests read
  // in degrees.
  ScopedExpressionContext context;
  SetTrigInRadians(1);
  const double phi = 0.3;
  // The texts "", "1.", "sin(f)" and "cos(f)" are matched exactly; anything else, even "sin(f)"
  // with a trailing space, goes through the evaluator. Because 0.3 survives six digits, the 1e-15
  // tolerance holds for both paths. A parse error such as "(" gives 0 in the same way as a
  // division error.
  struct Case {
    const char* element;
    double expected;
  } cases[] = {{"", 1.0},
               {"1.", 1.0},
               {"sin(f)", std::sin(phi)},
               {"cos(f)", std::cos(phi)},
               // Evaluated: f goes in with 6 significant digits (0.3 exactly here).
               {"sin(f) ", std::sin(phi)},
               {"2*f", 0.6},
               {"f/0", 0.0},  // an evaluation error gives 0
               {"(", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_NEAR(Emitter(-180, 180, c.element).GetElementValue(phi), c.expected, 1e-15);
  }
}

TEST(Emitter, OutsideItsSectorAnEmitterStillGivesTiny) {
  // At 180 degrees, outside 300..60, the value is the floor and not zero. The weighted value is
  // amplitude times floor, so 3 * kTiny.
  const cIzl e = Emitter(300, 60, "cos(f)", 3.0);
  EXPECT_EQ(e.GetElementValue(180 * kDeg), kTiny);
  EXPECT_EQ(e.GetWeightedElementValue(180 * kDeg), 3.0 * kTiny);
}

TEST(Emitter, AmplitudeBelowTheSmallestNormalFloatIsExactlyZero) {
  // Amplitudes of either sign with magnitude 1e-39, below kTiny, give exactly 0. An amplitude of
  // 2e-38, above it, passes through unchanged.
  EXPECT_EQ(Emitter(-180, 180, "1.", 1e-39).GetWeightedElementValue(0.2), 0.0);
  EXPECT_EQ(Emitter(-180, 180, "1.", -1e-39).GetWeightedElementValue(0.2), 0.0);
  EXPECT_EQ(Emitter(-180, 180, "1.", 2e-38).GetWeightedElementValue(0.2), 2e-38);
}

TEST(Emitter, EvaluationLeavesTheStoredTextAlone) {
  ScopedExpressionContext context;
  const cIzl e = Emitter(-180, 180, "2 * f");
  // Called on a const emitter; the stored text keeps its spaces afterwards.
  e.GetElementValue(0.5);
  EXPECT_EQ(e.GetElementExpression(), "2 * f");
}

}  // namespace
