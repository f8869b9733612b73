/*
 * Computes the modulus with both parts scaled by the larger one, and the argument mapped into
 * (-2pi, 0] by shifting atan results by quadrant. Example for the modulus: (3, 4) scales to (0.75,
 * 1), whose root is 1.25, times 4 gives 5.
 */
#include "plot_framework/expressions/complex_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kor {

double ComplexModulus(const ComplexValue& value) {
  const double m = std::max(std::fabs(value.re), std::fabs(value.im));
  if (m == 0.0) return 0.0;
  const double re = value.re / m;
  const double im = value.im / m;
  return m * std::sqrt(im * im + re * re);
}

double ComplexArgument(const ComplexValue& value) {
  constexpr double kPi = std::numbers::pi;
  constexpr double kTwoPi = 2 * std::numbers::pi;
  const double re = value.re;
  const double im = value.im;
  if (re == 0.0 && im == 0.0) return 0.0;
  if (re == 0.0) return im > 0.0 ? -4.71238898038469 : -1.5707963267948966;
  if (im == 0.0) return re > 0.0 ? 0.0 : -kPi;
  // Example: re = -1, im = 1 gives atan(-1) = -pi/4, then minus pi, about -3.93.
  double t = std::atan(im / re);
  if (im > 0.0 && re > 0.0) t -= kTwoPi;
  if (re < 0.0) t -= kPi;
  return t;
}

}  // namespace kor
