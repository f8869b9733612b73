// The rounding scale of each characteristic against a numerical derivative:
// |m dy/dm| measured by a central difference of the formula itself.

#include "plot_framework/plot/value_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>

using namespace kor;

namespace {

TEST(RoundingScale, IsTheCharacteristicsSensitivityToARelativeChangeOfItsSource) {
  struct Case {
    const char* what;
    RoundingCarry carry;
    std::function<double(double)> f;  // of the source m
    double m;
  };
  const auto vswr = [](double m) { return (1 + m) / (1 - m); };
  const auto loss = [](double m) { return -20 * std::log10(m); };
  // A complex source 0.3 - 0.4i scaled by m turned by a relative m - 1:
  // what its argument moves by per unit of that turn.
  const auto phase = [](double m) { return std::arg(std::polar(0.5, -0.9) * std::polar(1.0, m)); };
  const Case cases[] = {
      {"|S| 0.8", RoundingCarry::kProportional, [](double m) { return m; }, 0.8},
      {"pattern 4 m", RoundingCarry::kProportional, [](double m) { return 4 * m; }, 0.25},
      {"loss of 0.9999", RoundingCarry::kDecibel, loss, 0.9999},
      {"loss of 1e-3", RoundingCarry::kDecibel, loss, 1e-3},
      {"pattern dB of 0.5", RoundingCarry::kDecibel, [](double m) { return 20 * std::log10(m); },
       0.5},
      {"VSWR of 0.8", RoundingCarry::kVswr, vswr, 0.8},
      {"VSWR of 0.9998", RoundingCarry::kVswr, vswr, 0.9998},
      {"VSWR of 0.01", RoundingCarry::kVswr, vswr, 0.01},
      {"VSWR of 1.5", RoundingCarry::kVswr, vswr, 1.5},
      {"phase in radians", RoundingCarry::kPhaseRadians, phase, 1.0},
      {"phase in degrees", RoundingCarry::kPhaseDegrees,
       [&](double m) { return phase(m) * 180 / 3.141592653589793; }, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double h = 1e-7;
    // For the phase, m is the turn (radians) and the relative change of S
    // it stands for is the change of m itself.
    const bool turn =
        c.carry == RoundingCarry::kPhaseRadians || c.carry == RoundingCarry::kPhaseDegrees;
    const double dm = turn ? h : h * c.m;
    const double measured =
        std::fabs((c.f(c.m + dm) - c.f(c.m - dm)) / (2 * dm)) * (turn ? 1 : c.m);
    EXPECT_NEAR(RoundingScale(c.carry, c.f(c.m)), measured, 1e-5 * measured);
  }
}

TEST(RoundingScale, NothingForAValueThatIsNotFinite) {
  for (RoundingCarry carry : {RoundingCarry::kProportional, RoundingCarry::kDecibel,
                              RoundingCarry::kVswr, RoundingCarry::kPhaseDegrees}) {
    EXPECT_EQ(RoundingScale(carry, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(RoundingScale(carry, std::numeric_limits<double>::quiet_NaN()), 0.0);
  }
}

}  // namespace
