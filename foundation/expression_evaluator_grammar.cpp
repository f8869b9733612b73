/*
 * Classifies stretches of formula text by their characters: whether a stretch is a number literal,
 * whether a '+' or '-' at a given position is the sign of an exponent inside a number, and whether
 * a stretch is a variable name. Their answers differ in polarity: IsNotNumber gives 0 for a
 * number, IsExponentSign gives 1 for an exponent sign, and CheckVariableName gives 0 or -1.
 */
#include "foundation/expression_evaluator_grammar.h"

#include <cstring>

namespace {

constexpr int kLongestNumber = 40;
constexpr int kLongestExponent = 3;

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool IsLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

int IsNotNumber(const char* stretch, int length) {
  if (length <= 0 || length > kLongestNumber) return 1;
  // An optional leading minus is skipped. For "-2.5e+2" (length 7) the loop stops at 'e' at index
  // 4. The '5' before it is a digit, the '+' is skipped and one exponent digit ends the stretch,
  // so it returns 0.
  int i = stretch[0] == '-' ? 1 : 0;
  bool has_digit = false;
  bool has_point = false;
  for (; i < length; ++i) {
    const char ch = stretch[i];
    if (IsDigit(ch)) {
      has_digit = true;
    } else if (ch == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  // A stretch of only "-" or "." gets here with no digit and is refused.
  if (i == length) return has_digit ? 0 : 1;

  // What is left must be the exponent: e, optional sign, 1 to 3 digits.
  if (stretch[i] != 'e' || i == 0) return 1;
  const char before = stretch[i - 1];
  if (!IsDigit(before) && before != '.') return 1;
  ++i;
  if (i < length && (stretch[i] == '+' || stretch[i] == '-')) ++i;
  int exponent_digits = 0;
  for (; i < length && IsDigit(stretch[i]); ++i) ++exponent_digits;
  if (i != length || exponent_digits == 0 || exponent_digits > kLongestExponent) return 1;
  return 0;
}

int IsExponentSign(const char* stretch, int position, int length) {
  // Needs room for an 'e' and one digit before the sign and a digit after it.
  if (position < 2 || position + 1 >= length) return 0;
  if (!IsDigit(stretch[position + 1]) || stretch[position - 1] != 'e') return 0;
  int k = position - 2;
  bool has_digit = false;
  // Walks back from the 'e' over digits and points. For "2*1.5e-3" with the sign at 6, k stops at
  // the '*' at 1, which is in the operator set, so the result is 1.
  for (; k >= 0 && (IsDigit(stretch[k]) || stretch[k] == '.'); --k) {
    if (IsDigit(stretch[k])) has_digit = true;
  }
  if (!has_digit) return 0;
  if (k < 0) return 1;
  // The '\0' check is needed because strchr also matches the terminator of its set.
  return stretch[k] != '\0' && std::strchr("=+-*/^({", stretch[k]) != nullptr ? 1 : 0;
}

// Only a single ASCII letter is a name; anything longer gives -1.
int CheckVariableName(const char* stretch, int length) {
  return length == 1 && IsLetter(stretch[0]) ? 0 : -1;
}
