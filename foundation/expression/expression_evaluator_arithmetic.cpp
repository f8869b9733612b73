/*
 * Computes the evaluator's functions and its five binary operators on doubles, refusing
 * out-of-domain or too-large arguments before the C library is called. Every refusal goes through
 * Failed, which writes the code into *error_code and yields 0. Checked turns a result beyond
 * DBL_MAX into kFloatOverflow, so a caller gets either a finite value or 0 with a code.
 */
#include "foundation/expression/expression_evaluator_arithmetic.h"

#include <cfloat>
#include <cmath>

#include "foundation/expression/expression_evaluator_codes.h"

namespace kor {

namespace {

using namespace expression_codes;

// ln(DBL_MAX): beyond it exp, sinh and cosh overflow.
constexpr double kLargestExpArgument = 709.782712893384;
// Beyond this the argument of sin, cos and tan is refused.
constexpr double kLargestTrigArgument = 65536.0;

double Failed(int code, int* error_code) {
  *error_code = code;
  return 0.0;
}

// Example: 1e308*10 is infinite, so it becomes 0 with kFloatOverflow (-20).
double Checked(double result, int* error_code) {
  return ExceedsLargestDouble(result) ? Failed(kFloatOverflow, error_code) : result;
}

}  // namespace

// Finite doubles never exceed DBL_MAX, so only the infinities give true; NaN compares false.
bool ExceedsLargestDouble(double value) {
  return std::fabs(value) > DBL_MAX;
}

double ApplyFunction(int code, double d, double factor, int* error_code) {
  switch (code) {
    case 0:
      return std::fabs(d);
    case 1:
      return d > kLargestExpArgument ? Failed(kExpOverflow, error_code) : std::exp(d);
    case 2:
      return d <= 0.0 ? Failed(kLogArgument, error_code) : std::log(d);
    case 3:
      // The limit is checked on the argument in the text's unit, before the factor, so sin(70000)
      // fails even in degrees.
      return std::fabs(d) > kLargestTrigArgument ? Failed(kSinArgument, error_code)
                                                 : std::sin(d * factor);
    case 4:
      return std::fabs(d) > kLargestTrigArgument ? Failed(kCosArgument, error_code)
                                                 : std::cos(d * factor);
    case 5:
      return std::fabs(d) > kLargestTrigArgument ? Failed(kTanArgument, error_code)
                                                 : std::tan(d * factor);
    case 7:
      return d < 0.0 ? Failed(kSqrtArgument, error_code) : std::sqrt(d);
    case 8:
      return std::fabs(d) > kLargestExpArgument ? Failed(kSinhOverflow, error_code) : std::sinh(d);
    case 9:
      return std::fabs(d) > kLargestExpArgument ? Failed(kCoshOverflow, error_code) : std::cosh(d);
    case 10:
      return std::tanh(d);
    case 11:
      // Dividing by the factor gives the angle in the text's unit: asin(1) in degrees is
      // (pi/2)/(pi/180) = 90.
      return std::fabs(d) > 1.0 ? Failed(kAsinArgument, error_code) : std::asin(d) / factor;
    case 12:
      return std::fabs(d) > 1.0 ? Failed(kAcosArgument, error_code) : std::acos(d) / factor;
    case 13:
      return std::atan(d) / factor;
    case 14:
      return d <= 0.0 ? Failed(kLog10Argument, error_code) : std::log10(d);
    default:
      // Code 6 and any code outside 0..14 land here, with minus the code as error.
      return Failed(-code, error_code);
  }
}

double ApplyOperator(char op, double left, double right, int* error_code) {
  switch (op) {
    case '*':
      return Checked(left * right, error_code);
    case '+':
      return Checked(left + right, error_code);
    case '-':
      return Checked(left - right, error_code);
    case '/':
      if (right == 0.0) return Failed(kDivisionByZero, error_code);
      return Checked(left / right, error_code);
    case '^':
      // (-8)^(1/3) and 0^0 are refused; (-2)^3 passes because 3 is whole.
      if ((left < 0.0 && right != std::floor(right)) || (left == 0.0 && right <= 0.0)) {
        return Failed(kPowerDomain, error_code);
      }
      return Checked(std::pow(left, right), error_code);
    default:
      return Failed(-static_cast<unsigned char>(op), error_code);
  }
}

}  // namespace kor
