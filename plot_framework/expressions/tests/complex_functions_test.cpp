/*
 * Tests the argument and modulus helpers for ComplexValue. The argument runs clockwise in (-2pi,
 * 0], with zero and the positive real axis at 0. It is checked against a table of axis and
 * diagonal points, and against atan2 shifted down by 2pi whenever atan2 is positive. The modulus
 * must stay finite for parts near the double limit and stay positive for denormal parts.
 */
#include "plot_framework/expressions/complex_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kor;

namespace {
constexpr double kPi = 3.141592653589793;

struct ArgumentCase {
  ComplexValue value;
  double expected;
};

TEST(ComplexArgumentTest, RunsClockwiseFromZeroToMinusTwoPi) {
  const ArgumentCase cases[] = {
      {{0, 0}, 0.0},           {{1, 0}, 0.0},          {{0, 1}, -3 * kPi / 2},
      {{-1, 0}, -kPi},         {{1, 1}, -5.497787144},  // -7pi/4
      {{0, -1}, -kPi / 2},     {{1, -1}, -kPi / 4},    {{-1, -1}, -3 * kPi / 4},
      {{-1, 1}, -5 * kPi / 4},
  };
  for (const ArgumentCase& c : cases) {
    EXPECT_NEAR(ComplexArgument(c.value), c.expected, 1e-9) << c.value.re << "," << c.value.im;
  }
}

TEST(ComplexArgumentTest, AgreesWithAtan2ShiftedIntoTheHalfOpenRange) {
  for (int k = 1; k < 360; ++k) {
    // Points on an axis are checked exactly in the table test; here cos and sin would leave only a
    // rounding residue in the zero part.
    if (k % 90 == 0) continue;
    const double angle = k * kPi / 180.0;
    const ComplexValue v{2.5 * std::cos(angle), 2.5 * std::sin(angle)};
    // atan2 gives (-pi, pi]; the clockwise form is that minus 2pi when positive.
    double reference = std::atan2(v.im, v.re);
    if (reference > 0) reference -= 2 * kPi;
    EXPECT_NEAR(ComplexArgument(v), reference, 1e-12) << k;
  }
}

TEST(ComplexModulusTest, ScalesSoThatHugePartsStayFinite) {
  EXPECT_DOUBLE_EQ(ComplexModulus({3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(ComplexModulus({-3, -4}), 5.0);
  EXPECT_EQ(ComplexModulus({0, 0}), 0.0);
  const double big = ComplexModulus({1e300, 1e300});
  EXPECT_TRUE(std::isfinite(big));
  // Squaring 1e300 overflows to infinity, so a plain sqrt(re*re + im*im) would give inf instead of
  // about 1.414e300.
  EXPECT_NEAR(big / 1e300, std::sqrt(2.0), 1e-15);
  const double tiny = std::numeric_limits<double>::denorm_min();
  // denorm_min squared underflows to 0, so an unscaled formula would give 0 here.
  EXPECT_GT(ComplexModulus({tiny, tiny}), 0.0);
}
}  // namespace
