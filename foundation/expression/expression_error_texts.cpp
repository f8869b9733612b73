#include "foundation/expression/expression_evaluator.h"

namespace kor {

namespace {

// Indexed by the negated error code; the texts are shown to the user as they
// stand, so their wording (and their odd spacing) is kept exactly.
constexpr const char* kErrorTexts[] = {
    "all right",
    "overflow in function exp",
    "argument LOG <= 0 (bad)",
    "overflow in function sin (argument > 65536)",
    "overflow in function cos (argument > 65536)",
    "overflow in function tan (argument > 65536 or = pi/2",
    "overflow",
    "argument SQRT < 0 (bad)",
    "overflow in function sinh",
    "overflow in function cosh",
    "overflow in function tanh",
    "argument ASIN > 1 (bad)",
    "argument ACOS > 1 (bad)",
    "overflow",
    "argument LOG10 <=0 (bad)",
    "division by zero in x/y",
    "x^y: x<0 with a fractional y, or 0^y with y<=0",
    "abnormal bracket",
    "abnormal function",
    "abnormal expression",
    "float overflow",
    "bad return",
    "bad parameter in =",
};
constexpr int kErrorTextCount = static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]);

}  // namespace

const char* ExpressionErrorText(int code) {
  if (code <= 0 && code > -kErrorTextCount) return kErrorTexts[-code];
  return "unknown error of expression";
}

const char* GetExpressionErrorText() {
  return ExpressionErrorText(GetExpressionError());
}

}  // namespace kor
