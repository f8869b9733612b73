#include "foundation/expression/expression_evaluator_grammar.h"

#include <cstring>

#include "foundation/expression/expression_evaluator_arithmetic.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr int kLongestNumber = 40;
constexpr int kLongestExponent = 3;

// Decimal integers of up to 15 digits are below 2^53, so every one of them is
// a double exactly.
constexpr int kLongestExactInteger = 15;

struct FunctionName {
  const char* name;  // with its opening bracket
  int length;
};

// The code is the position. Code 6 is a placeholder that never matches.
constexpr FunctionName kFunctions[kFunctionCount] = {
    {"abs(", 4},  {"exp(", 4},  {"log(", 4},  {"sin(", 4},  {"cos(", 4},
    {"tan(", 4},  {nullptr, 0}, {"sqrt(", 5}, {"sinh(", 5}, {"cosh(", 5},
    {"tanh(", 5}, {"asin(", 5}, {"acos(", 5}, {"atan(", 5}, {"log10(", 6},
};

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool IsLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

int IsNotNumber(const char* stretch, int length) {
  if (length <= 0 || length > kLongestNumber) return 1;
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
  if (position < 2 || position + 1 >= length) return 0;
  if (!IsDigit(stretch[position + 1]) || stretch[position - 1] != 'e') return 0;
  int k = position - 2;
  bool has_digit = false;
  for (; k >= 0 && (IsDigit(stretch[k]) || stretch[k] == '.'); --k) {
    if (IsDigit(stretch[k])) has_digit = true;
  }
  if (!has_digit) return 0;
  if (k < 0) return 1;
  return stretch[k] != '\0' && std::strchr("=+-*/^({", stretch[k]) != nullptr ? 1 : 0;
}

int CheckVariableName(const char* stretch, int length) {
  return length == 1 && IsLetter(stretch[0]) ? 0 : -1;
}

bool IsOperatorChar(char ch) {
  return ch == '=' || ch == '+' || ch == '-' || ch == '*' || ch == '/' || ch == '^';
}

int FunctionAt(const char* stretch, int length, int* name_length) {
  for (int code = 0; code < kFunctionCount; ++code) {
    const FunctionName& function = kFunctions[code];
    if (function.name != nullptr && length >= function.length &&
        std::memcmp(stretch, function.name, static_cast<size_t>(function.length)) == 0) {
      *name_length = function.length;
      return code;
    }
  }
  return -1;
}

// Kept out of line so that the conversion buffer is not part of every
// recursive frame of the evaluation.
__attribute__((noinline)) bool ReadNumber(const char* stretch, int length, double* value) {
  // Short integers, the common case in formulas, are exact in a double, so
  // reading them directly gives the conversion's own result faster.
  const bool negative = stretch[0] == '-';
  int digit_count = length - (negative ? 1 : 0);
  if (digit_count <= kLongestExactInteger) {
    long long integer = 0;
    for (int i = negative ? 1 : 0; i < length && digit_count > 0; ++i) {
      const char ch = stretch[i];
      if (ch < '0' || ch > '9') {
        digit_count = 0;
        break;
      }
      integer = integer * 10 + (ch - '0');
    }
    if (digit_count > 0) {
      const double magnitude = static_cast<double>(integer);
      *value = negative ? -magnitude : magnitude;
      return true;
    }
  }

  char digits[48];  // IsNotNumber admits at most 40 characters
  std::memcpy(digits, stretch, static_cast<size_t>(length));
  digits[length] = '\0';
  *value = platform::AtofC(digits);
  if (ExceedsLargestDouble(*value)) {
    *value = 0.0;
    return false;
  }
  return true;
}

// Position of the operator at which the stretch splits, or -1. The
// operators are tried in the order "=", "+", "-", "*", "/", "^": the rightmost
// occurrence splits for the first five (so a-b-c is (a-b)-c, and a+b-c is
// a+(b-c) because "+" is tried before "-"), the leftmost for "^" (a^b^c is
// a^(b^c)). Only occurrences outside all brackets and braces count, and a "+"
// or "-" right after an operator or inside a number's exponent does not. One
// scan from the right finds every candidate at once.
int FindOperatorSplit(const char* stretch, int length, bool* unbalanced) {
  *unbalanced = false;
  int plus = -1;
  int minus = -1;
  int times = -1;
  int divide = -1;
  int power = -1;
  int parens = 0;
  int braces = 0;
  for (int i = length - 1; i >= 0; --i) {
    const char ch = stretch[i];
    switch (ch) {
      case ')':
        ++parens;
        continue;
      case '(':
        --parens;
        continue;
      case '}':
        ++braces;
        continue;
      case '{':
        --braces;
        continue;
      default:
        break;
    }
    if (parens != 0 || braces != 0 || !IsOperatorChar(ch)) continue;
    if ((ch == '+' || ch == '-') &&
        ((i > 0 && IsOperatorChar(stretch[i - 1])) || IsExponentSign(stretch, i, length) != 0)) {
      continue;
    }
    switch (ch) {
      case '=':
        return i;  // nothing binds looser: the rightmost one splits
      case '+':
        if (plus < 0) plus = i;
        break;
      case '-':
        if (minus < 0) minus = i;
        break;
      case '*':
        if (times < 0) times = i;
        break;
      case '/':
        if (divide < 0) divide = i;
        break;
      default:
        power = i;
        break;
    }
  }
  if (parens != 0) {
    *unbalanced = true;
    return -1;
  }
  for (int position : {plus, minus, times, divide, power}) {
    if (position >= 0) return position;
  }
  return -1;
}

int FindStatementSeparator(const char* stretch, int length, bool* unbalanced) {
  int parens = 0;
  int braces = 0;
  for (int i = 0; i < length; ++i) {
    const char ch = stretch[i];
    if (ch == '(') {
      ++parens;
    } else if (ch == ')') {
      --parens;
    } else if (ch == '{') {
      ++braces;
    } else if (ch == '}') {
      --braces;
    } else if (ch == ';' && parens == 0 && braces == 0) {
      *unbalanced = false;
      return i;
    }
  }
  *unbalanced = parens != 0 || braces != 0;
  return -1;
}

bool StripToStatement(const char* text, int* start, int* length) {
  for (;;) {
    if (*length <= 0 || (*length == 1 && text[*start] == ';')) return true;
    if (text[*start] != '{' || text[*start + *length - 1] != '}') return false;
    *start += 1;
    *length -= 2;
  }
}

}  // namespace kor
