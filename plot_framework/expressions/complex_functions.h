#pragma once
// Modulus and argument of a complex value as both plot views use them.

#include "plot_framework/expressions/complex_value.h"

namespace kor {

// Modulus, scaled by the larger part so that parts near the double range do
// not overflow.
double ComplexModulus(const ComplexValue& value);

// Argument in (-2pi, 0]: clockwise from 0 on the positive real axis through
// -pi/2 on the negative imaginary axis to near -2pi. 0 for the value 0.
double ComplexArgument(const ComplexValue& value);

}  // namespace kor
