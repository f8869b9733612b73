#include "plot_framework/plot/value_rounding.h"

#include <cmath>
#include <numbers>

namespace kor {

double RoundingScale(RoundingCarry carry, double y) {
  if (!std::isfinite(y)) return 0.0;
  switch (carry) {
    case RoundingCarry::kDecibel:
      return 20.0 / std::numbers::ln10;
    case RoundingCarry::kVswr:
      // m = (y - 1)/(y + 1), so m dy/dm = 2m/(1 - m)² = (y² - 1)/2.
      return std::fabs(y * y - 1.0) / 2.0;
    case RoundingCarry::kPhaseRadians:
      // A relative rounding e of S turns it by at most e radians.
      return 1.0;
    case RoundingCarry::kPhaseDegrees:
      return 180.0 / std::numbers::pi;
    case RoundingCarry::kProportional:
      break;
  }
  return std::fabs(y);
}

}  // namespace kor
