#pragma once
// The evaluator's error codes. ExpressionErrorText gives each its text.

namespace kor {

namespace expression_codes {

enum : int {
  kAllRight = 0,
  kExpOverflow = -1,
  kLogArgument = -2,
  kSinArgument = -3,
  kCosArgument = -4,
  kTanArgument = -5,
  // Raised by no operation of the language: the text nests deeper than the
  // evaluator allows (or is longer than it can address).
  kOverflow = -6,
  kSqrtArgument = -7,
  kSinhOverflow = -8,
  kCoshOverflow = -9,
  kAsinArgument = -11,
  kAcosArgument = -12,
  kLog10Argument = -14,
  kDivisionByZero = -15,
  kPowerDomain = -16,
  kAbnormalBracket = -17,
  kAbnormalFunction = -18,
  kAbnormalExpression = -19,
  kFloatOverflow = -20,
  // Not a failure: a "return(" ran; the text's value is the return value.
  kReturnExecuted = -21,
  kBadAssignment = -22,
};

}  // namespace expression_codes

}  // namespace kor
