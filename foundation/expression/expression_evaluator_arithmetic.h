#pragma once
// The evaluator's functions and operators on values, with their domain and
// overflow checks. A failed check stores its code in *error_code and yields 0;
// *error_code is left alone on success.

namespace kor {

// True when the magnitude of value exceeds the largest double.
bool ExceedsLargestDouble(double value);

// Function codes: 0 abs, 1 exp, 2 log, 3 sin, 4 cos, 5 tan, 7 sqrt, 8 sinh,
// 9 cosh, 10 tanh, 11 asin, 12 acos, 13 atan, 14 log10. Angles are in the
// texts' unit: trig_angle_factor turns them into radians. Any other code sets
// *error_code to minus the code.
double ApplyFunction(int code, double argument, double trig_angle_factor, int* error_code);

// "*", "+", "-", "/", "^" on left and right.
double ApplyOperator(char op, double left, double right, int* error_code);

}  // namespace kor
