#pragma once
// The evaluator's lexical rules over a stretch of text (start pointer and
// length): what reads as a number, which sign belongs to a number's exponent,
// and what names a variable. They look only at the given characters.

namespace kor {

// 0 when the stretch reads as a number: at most 40 characters, an optional
// "-", digits with at most one ".", optionally "e" right after a digit or "."
// followed by an optional sign and one to three digits; at least one digit.
// Else 1. "E" and a leading "+" make no number.
int IsNotNumber(const char* stretch, int length);

// 1 when the "+" or "-" at position is the sign of a number's exponent: it
// follows an "e" that ends a run of digits and "." holding a digit, the run
// starts the stretch or follows one of "=+-*/^({", and a digit follows the
// sign within the stretch. Else 0.
int IsExponentSign(const char* stretch, int position, int length);

// 0 when the stretch is a single ASCII letter, else -1.
int CheckVariableName(const char* stretch, int length);

// "=", "+", "-", "*", "/" or "^".
bool IsOperatorChar(char ch);

// Functions, coded 0 .. kFunctionCount-1 (codes as ApplyFunction takes them).
constexpr int kFunctionCount = 15;
// The code of the function whose name and "(" begin the stretch (its length
// including the "(" into *name_length), or -1.
int FunctionAt(const char* stretch, int length, int* name_length);

// The value of a stretch that IsNotNumber accepts. False (value 0) when it
// exceeds the largest double.
bool ReadNumber(const char* stretch, int length, double* value);

// Position of the operator at which the stretch splits, or -1; *unbalanced
// is set when the brackets do not balance (and there is no "=").
int FindOperatorSplit(const char* stretch, int length, bool* unbalanced);

// Strips braces that enclose the whole statement stretch, as often as they
// stand. True when what is left is empty or a lone ";" (value 0).
bool StripToStatement(const char* text, int* start, int* length);

// Position of the first ";" outside brackets and braces, or -1; then
// *unbalanced is set when the brackets or braces do not balance.
int FindStatementSeparator(const char* stretch, int length, bool* unbalanced);

// Frames of the evaluation's own recursion (statements, control forms,
// terms, operations) that may be open at once. Each frame takes at most a
// few hundred bytes even in a sanitizer build, so the whole chain stays well
// inside a 256 KiB worker stack. Real formulas nest far less: this allows
// about 500 nested brackets or a single sum of about 250 terms.
constexpr int kMaxExpressionDepth = 512;

// Counts one frame of the recursion for as long as it lives.
class ExpressionDepthGuard {
 public:
  explicit ExpressionDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~ExpressionDepthGuard() { --depth_; }
  ExpressionDepthGuard(const ExpressionDepthGuard&) = delete;
  ExpressionDepthGuard& operator=(const ExpressionDepthGuard&) = delete;
  bool TooDeep() const { return depth_ > kMaxExpressionDepth; }

 private:
  int& depth_;
};

}  // namespace kor
