/*
 * Tests the evaluator mostly from tables of Case records. Each case runs in a fresh scoped context
 * with zeroed variables, the chosen angle mode and preset variables. It then checks the code, the
 * value (relative 1e-12, or exactly 0 on failure) and the variables afterwards. Further tests
 * cover in-place blank removal, error texts, byte-indexed variables, the while-loop limit, context
 * binding across threads, a decimal-comma locale, and the depth limit on default and 256 KiB
 * stacks.
 */
#include "foundation/expression/expression_evaluator.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace kor;

#if defined(__SANITIZE_ADDRESS__)
// Set under GCC's address sanitizer macro or Clang's feature test; it lets the
// ten-million-iteration test skip itself.
#define KOR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOR_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Variable {
  char name;
  double value;
};

struct Case {
  const char* text;
  // Checked only when code is 0.
  double expected;  // checked only when code is 0
  int code;
  std::vector<Variable> before = {};  // set in the context first
  std::vector<Variable> after = {};   // expected in the context afterwards
  bool radians = false;
};

// Evaluates a copy of text (the evaluator writes into its argument).
int Evaluate(const std::string& text, double* value) {
  // The evaluator writes into its text, so it gets a writable copy with a terminating NUL and
  // never the literal.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  *value = -12345.0;  // must be overwritten
  return EvaluateExpression(buffer.data(), value);
}

void CheckCase(const Case& c) {
  SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
  ScopedExpressionContext scope;
  // The scope starts as a copy of the global context, so the variables are zeroed to keep values
  // set by other tests out.
  std::memset(scope.context().variables, 0, sizeof scope.context().variables);
  // Set explicitly because the copied global mode may be radians.
  SetTrigInRadians(c.radians ? 1 : 0);
  // &v.name points at one char with no NUL after it; only the first character names the variable.
  for (const Variable& v : c.before) SetExpressionVariable(&v.name, 1, v.value);

  double value = 0.0;
  const int code = Evaluate(c.text, &value);
  EXPECT_EQ(code, c.code) << ExpressionErrorText(code);
  EXPECT_EQ(GetExpressionError(), code);
  if (c.code == 0) {
    EXPECT_NEAR(value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
  } else {
    EXPECT_EQ(value, 0.0);
  }
  for (const Variable& v : c.after) {
    EXPECT_EQ(GetVariable(&v.name), v.value) << "variable " << v.name;
  }
}

// Traced examples. In "2+3*4", "+" is tried first and splits it into 2 and 3*4. In "2^3^2" the
// leftmost "^" splits, giving 2^9 = 512. In "-2^2", "-" splits with an empty left side, giving
// 0-(2^2) = -4. In "2*-3" and "3--5", the "-" after an operator is skipped. "10-4-3" splits at its
// rightmost "-", giving (10-4)-3 = 3.
const std::vector<Case>& PrecedenceCases() {
  static const std::vector<Case> cases = {
      {"2+3*4", 14, 0},
      {"2^3^2", 512, 0},
      {"2*-3", -6, 0},
      {"-2^2", -4, 0},
      {"10-4-3", 3, 0},
      {"8/4/2", 1, 0},
      {"(2+3)*4", 20, 0},
      {"+5", 5, 0},
      {"*5", 0, 0},
      {"3--5", 8, 0},
      // a+b-c is a+(b-c): (1+1e16)-1e16 would round to 0.
      {"1+1e16-1e16", 1, 0},
      // a*b/c is a*(b/c): (1e308*10)/10 would overflow.
      {"1e308*10/10", 1e308, 0},
      {"1e308*10", 0, -20},
      {"1e308+1e308", 0, -20},
      {"-1e308-1e308", 0, -20},
      {"1e308/1e-10", 0, -20},
      {"10^400", 0, -20},
      {" 2 *\t1e-3\r\n", 0.002, 0},
  };
  return cases;
}

// In "x*e-1" the run before "e" holds no digit, so "-" is a split: 2*3-1 = 5. "1e1234" has four
// exponent digits and "1E3" an upper-case E, so both are no number (-18). "1e999" reads as a
// number but exceeds the largest double (-20). "1e-999" underflows to 0 without error.
const std::vector<Case>& NumberCases() {
  static const std::vector<Case> cases = {
      {"1e-3*2", 0.002, 0},
      {"2e+2", 200, 0},
      {"1.5e3", 1500, 0},
      {".5", 0.5, 0},
      {"5.", 5, 0},
      {"-7.25", -7.25, 0},
      {"x*e-1", 5, 0, {{'x', 2}, {'e', 3}}},
      {"e-1", 2, 0, {{'e', 3}}},
      {"2^1e-3", std::pow(2.0, 1e-3), 0},
      {"1e1234", 0, -18},
      {"1E3", 0, -18},
      {"1.2.3", 0, -18},
      {"5e", 0, -18},
      {"12345678901234567890123456789012345678901", 0, -18},                   // 41 digits
      {"1234567890123456789012345678901234567890", 1.2345678901234567e39, 0},  // 40 digits
      {"1e999", 0, -20},
      {"-1e999", 0, -20},
      {"1e-999", 0, 0},
      {"1,5", 0, -18},
  };
  return cases;
}

// Angles default to degrees, so asin(1) is 90; with radians set it is pi/2. In "x=log(0)" the
// failure comes before the store, so x keeps 4.
const std::vector<Case>& FunctionCases() {
  static const std::vector<Case> cases = {
      {"sin(90)", 1, 0},
      {"cos(60)", 0.5, 0},
      {"tan(45)", 1, 0},
      {"asin(1)", 90, 0},
      {"acos(0)", 90, 0},
      {"atan(1)", 45, 0},
      {"asin(1)", kPi / 2, 0, {}, {}, true},
      {"sin(x)", std::sin(0.5), 0, {{'x', 0.5}}, {}, true},
      {"abs(-2)", 2, 0},
      {"exp(1)", std::exp(1.0), 0},
      {"log(exp(2))", 2, 0},
      {"log10(1000)", 3, 0},
      {"sqrt(16)", 4, 0},
      {"sinh(1)", std::sinh(1.0), 0},
      {"cosh(1)", std::cosh(1.0), 0},
      {"tanh(1)", std::tanh(1.0), 0},
      {"sqrt(sqrt(16))+1", 3, 0},
      {"sin(70000)", 0, -3},
      {"cos(-70000)", 0, -4},
      {"tan(70000)", 0, -5},
      {"log(0)", 0, -2},
      {"log10(0)", 0, -14},
      {"sqrt(-1)", 0, -7},
      {"asin(2)", 0, -11},
      {"acos(-2)", 0, -12},
      {"exp(710)", 0, -1},
      {"sinh(710)", 0, -8},
      {"cosh(-710)", 0, -9},
      {"3/0", 0, -15},
      {"(-8)^(1/3)", 0, -16},
      {"0^0", 0, -16},
      {"0^-1", 0, -16},
      {"0^0.5", 0, 0},
      {"(-2)^3", -8, 0},
      {"log(0)/2", 0, -2},
      {"x=log(0)", 0, -2, {{'x', 4}}, {{'x', 4}}},
      {"sin 30", 0, -18},  // blanks go first: "sin30" is no function
  };
  return cases;
}

// The empty text and ";" give 0. Brackets that do not balance give -17, a missing operand -19,
// unknown names -18, and an assignment to anything but one letter -22.
const std::vector<Case>& SyntaxCases() {
  static const std::vector<Case> cases = {
      {"", 0, 0},      {"  \t ", 0, 0},   {";", 0, 0},    {"(1+2", 0, -17}, {"1+2)", 0, -17},
      {"{1", 0, -17},  {"3+", 0, -19},    {"()", 0, -19}, {"abc", 0, -18},  {"foo(1)", 0, -18},
      {"2=3", 0, -22}, {"x=y=3", 0, -22}, {"=3", 0, -22},
  };
  return cases;
}

// The expectations show that an if or while body runs while its condition is 0 or more. Otherwise
// the form's value is the condition. For example, "if(x-3){y=1}" with x=1 gives -2 and leaves y at
// 7. "while(9-n)" stops when 9-n reaches -1, with n at 10. A return ends the whole list, so "x=1"
// after it never runs.
const std::vector<Case>& StatementCases() {
  static const std::vector<Case> cases = {
      {"x=2;", 2, 0, {}, {{'x', 2}}},
      {"x=5;y=x*2;y+1", 11, 0, {}, {{'x', 5}, {'y', 10}}},
      {"{1;2}", 2, 0},
      {"1;;", 0, 0},
      {"x=1;abc;x=2", 0, -18, {}, {{'x', 1}}},
      {"if(x-3){y=1}", 1, 0, {{'x', 3}, {'y', 7}}, {{'y', 1}}},
      {"if(x-3){y=1}", -2, 0, {{'x', 1}, {'y', 7}}, {{'y', 7}}},
      {"n=0;while(9-n){n=n+1};n", 10, 0, {}, {{'n', 10}}},
      {"n=0;while(2-n){n=n+1}", -1, 0},
      {"return(7);x=1", 7, 0, {{'x', 3}}, {{'x', 3}}},
      {"if(1){return(4)};5", 4, 0},
      {"n=0;while(1){n=n+1;if(n-5){return(n*2)}}", 10, 0},
      {"if(1){log(0)}", 0, -18},
      {"if(x", 0, -17},
      // Balanced overall, but the condition has no ")" of its own.
      {"if({)}", 0, -18},
      {"while({)}", 0, -18},
      {"return(", 0, -17},
      {"return()", 0, 0},
      {"if(1)", 0, 0},
  };
  return cases;
}

TEST(ExpressionEvaluator, PrecedenceAndAssociativity) {
  for (const Case& c : PrecedenceCases()) CheckCase(c);
}

TEST(ExpressionEvaluator, NumberGrammar) {
  for (const Case& c : NumberCases()) CheckCase(c);
}

TEST(ExpressionEvaluator, FunctionsAndDomains) {
  for (const Case& c : FunctionCases()) CheckCase(c);
}

TEST(ExpressionEvaluator, SyntaxErrors) {
  for (const Case& c : SyntaxCases()) CheckCase(c);
}

TEST(ExpressionEvaluator, StatementsAndControlForms) {
  for (const Case& c : StatementCases()) CheckCase(c);
}

TEST(ExpressionEvaluator, BlanksAreRemovedFromTheCallersText) {
  ScopedExpressionContext scope;
  char text[] = " 1 +\t2\r\n";
  double value = 0;
  EXPECT_EQ(EvaluateExpression(text, &value), 0);
  EXPECT_EQ(value, 3.0);
  // The caller's buffer keeps the stripped text afterwards.
  EXPECT_STREQ(text, "1+2");
}

TEST(ExpressionEvaluator, ErrorTexts) {
  ScopedExpressionContext scope;
  double value = 0;
  Evaluate("3/0", &value);
  EXPECT_STREQ(GetExpressionErrorText(), "division by zero in x/y");
  Evaluate("1", &value);
  EXPECT_STREQ(GetExpressionErrorText(), "all right");
  EXPECT_STREQ(ExpressionErrorText(-6), "overflow");
  EXPECT_STREQ(ExpressionErrorText(-17), "abnormal bracket");
  EXPECT_STREQ(ExpressionErrorText(-22), "bad parameter in =");
  // Both -23 and 1 have no text of their own and fall back to the unknown-error text.
  EXPECT_STREQ(ExpressionErrorText(-23), "unknown error of expression");
  EXPECT_STREQ(ExpressionErrorText(1), "unknown error of expression");
}

TEST(ExpressionEvaluator, VariablesAreIndexedByTheUnsignedByte) {
  ScopedExpressionContext scope;
  // As a signed char this byte is negative; indexing by the unsigned byte puts it in slot 0xE9 of
  // the 256.
  const char name[] = "\xE9";  // negative as a signed char
  SetExpressionVariable(name, 1, 4.5);
  EXPECT_EQ(GetVariable(name), 4.5);
  EXPECT_EQ(scope.context().variables[0xE9], 4.5);
}

TEST(ExpressionEvaluator, WhileLoopEndsAfterTenMillionIterations) {
#if defined(KOR_UNDER_ASAN)
  GTEST_SKIP() << "ten million iterations are too slow under the sanitizers";
#endif
  ScopedExpressionContext scope;
  double value = 0;
  // The body runs 10000000 times; the 10000001st attempt fails.
  EXPECT_EQ(Evaluate("n=0;while(1){n=n+1}", &value), -18);
  EXPECT_EQ(GetVariable("n"), 10000000.0);
  // 9999999-n stays 0 or more for n from 0 to 9999999, so the body runs exactly ten million times,
  // which is within the limit.
  EXPECT_EQ(Evaluate("n=0;while(9999999-n){n=n+1};n", &value), 0);
  EXPECT_EQ(value, 10000000.0);
}

// --- Contexts and angle mode -------------------------------------------------

TEST(ExpressionContexts, GlobalContextStartsInDegrees) {
  // The global context outlives each test, so this test ends by restoring degrees;
  // ThreadsWithOwnContextsDoNotMeet checks the global factor later.
  ASSERT_EQ(GetExpressionContext(), nullptr);
  double value = 0;
  EXPECT_EQ(Evaluate("sin(90)", &value), 0);
  EXPECT_NEAR(value, 1.0, 1e-15);
  EXPECT_EQ(SetTrigInRadians(1), 1.0);
  EXPECT_EQ(Evaluate("asin(1)", &value), 0);
  EXPECT_NEAR(value, kPi / 2, 1e-15);
  EXPECT_EQ(SetTrigInRadians(0), 0.017453292519943295);
}

TEST(ExpressionContexts, BoundContextKeepsItsAssignments) {
  double value = 0;
  SetExpressionVariable("z", 1, 7);
  // The worker binds a record copied from the global, so it sees z=7. Its assignment stays in the
  // record, and unbinding leaves the global z untouched.
  std::thread worker([] {
    ExpressionContext record;
    BeginExpressionContext(&record);
    EXPECT_EQ(GetExpressionContext(), &record);
    EXPECT_EQ(GetVariable("z"), 7.0);  // copied from the global context
    double v = 0;
    EXPECT_EQ(Evaluate("z=1", &v), 0);
    EXPECT_EQ(GetVariable("z"), 1.0);
    EndExpressionContext();
    EXPECT_EQ(GetExpressionContext(), nullptr);
    EXPECT_EQ(GetVariable("z"), 7.0);                                   // the global one again
    EXPECT_EQ(record.variables[static_cast<unsigned char>('z')], 1.0);  // not copied back
  });
  worker.join();
  EXPECT_EQ(Evaluate("z", &value), 0);
  EXPECT_EQ(value, 7.0);
}

TEST(ExpressionContexts, BeginCopiesParentVariablesAndAngleModeAndClearsState) {
  ExpressionContext parent;
  parent.variables[static_cast<unsigned char>('a')] = 5;
  parent.trigAngleFactor = 1.0;
  parent.errorCode = -15;
  parent.returnValue = 3;
  ExpressionContext child;
  // The child copies the variables and the angle factor (radians here), but not errorCode or
  // returnValue, so sin(a) is sin of 5 radians.
  BeginExpressionContext(&child, &parent);
  EXPECT_EQ(child.errorCode, 0);
  EXPECT_EQ(child.returnValue, 0.0);
  double value = 0;
  EXPECT_EQ(Evaluate("sin(a)", &value), 0);
  EXPECT_NEAR(value, std::sin(5.0), 1e-15);
  SetTrigInRadians(0);
  EXPECT_EQ(parent.trigAngleFactor, 1.0);  // the child's own mode changed
  // The child is a local, and the binding must end before it goes out of scope.
  EndExpressionContext();
}

TEST(ExpressionContexts, ScopesNestAndRestoreTheOuterBinding) {
  ScopedExpressionContext outer;
  SetExpressionVariable("q", 1, 2);
  {
    // The inner scope starts as a copy of the outer one. Its destructor restores the outer
    // binding, not the global context, and the outer q stays 2.
    ScopedExpressionContext inner(&outer.context());
    EXPECT_EQ(GetVariable("q"), 2.0);
    SetExpressionVariable("q", 1, 3);
  }
  EXPECT_EQ(GetExpressionContext(), &outer.context());
  EXPECT_EQ(GetVariable("q"), 2.0);
}

// Two calculations evaluate at once, each in its own context with its own
// variables and angle mode, while the main thread uses the global context.
TEST(ExpressionContexts, ThreadsWithOwnContextsDoNotMeet) {
  constexpr int kRounds = 20000;
  // The count of 3 holds both workers and the main thread until all are set up, so their
  // evaluations overlap.
  std::latch start(3);
  std::atomic<int> mismatches{0};
  auto calculation = [&](bool radians, double scale) {
    ScopedExpressionContext scope;
    SetTrigInRadians(radians ? 1 : 0);
    SetExpressionVariable("t", 1, 30);
    // The expected sine differs by mode: sin(30 rad) against sin(30 degrees).
    const double sine = radians ? std::sin(30.0) : std::sin(30.0 * kPi / 180);
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      SetExpressionVariable("v", 1, i * scale);
      double value = 0;
      const int code = Evaluate("w=v*2;sin(t)+w", &value);
      if (code != 0 ||
          std::fabs(value - (sine + 2 * i * scale)) > 1e-9 * (1 + std::fabs(i * scale)) ||
          GetVariable("w") != 2 * i * scale) {
        ++mismatches;
      }
    }
  };
  SetExpressionVariable("g", 1, 0);
  std::thread degrees(calculation, false, 1.0);
  std::thread radians(calculation, true, -3.0);
  start.arrive_and_wait();
  for (int i = 0; i < kRounds; ++i) {
    double value = 0;
    // Only the main thread touches g, so after round i its value must be exactly i+1.
    if (Evaluate("g=g+1", &value) != 0 || value != i + 1) ++mismatches;
  }
  degrees.join();
  radians.join();
  EXPECT_EQ(mismatches.load(), 0);
  // w is written only in the workers' contexts, so the zeroed global slot stays 0.
  EXPECT_EQ(GetVariable("w"), 0.0);
  EXPECT_EQ(CurrentExpressionContext()->trigAngleFactor, 0.017453292519943295);
}

// The user's locale may write numbers with a decimal comma; texts never do.
TEST(ExpressionEvaluator, NumbersIgnoreTheDecimalCommaLocale) {
  // The query form returns the current locale so that it can be restored at the end.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  ScopedExpressionContext scope;
  double value = 0;
  EXPECT_EQ(Evaluate("1.5*2", &value), 0);
  EXPECT_EQ(value, 3.0);
  EXPECT_EQ(Evaluate("2.5e-1+cos(60)", &value), 0);
  EXPECT_NEAR(value, 0.75, 1e-15);
  // Even under this locale a comma never makes a decimal point.
  EXPECT_EQ(Evaluate("1,5", &value), -18);
  std::setlocale(LC_ALL, saved.c_str());
}

// --- Nesting depth -------------------------------------------------------------

std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int levels) {
  // Example: Nested("(", "1", ")", 2) is "((1))".
  std::string text;
  text.reserve((open.size() + close.size()) * levels + inner.size());
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

std::string Repeated(const std::string& item, const std::string& separator, int count) {
  // Example: Repeated("1", "+", 3) is "1+1+1".
  std::string text = item;
  for (int i = 1; i < count; ++i) text += separator + item;
  return text;
}

struct DepthCase {
  std::string text;
  int code;
  double expected;
};

std::vector<DepthCase> DepthCases() {
  return {
      {Nested("(", "1", ")", 100000), -6, 0},
      {Nested("sin(", "1", ")", 100000), -6, 0},
      {Nested("if(1){", "1", "}", 20000), -6, 0},
      {Repeated("1", "+", 100000), -6, 0},
      {Nested("-", "1", "", 100000), -6, 0},
      // Depths that real texts use still work.
      {Nested("(", "1", ")", 100), 0, 1},
      {Nested("abs(", "-2", ")", 50), 0, 2},
      {Repeated("1", "+", 100), 0, 100},
      // Lists and braces cost no depth.
      {Repeated("x=x+1", ";", 100000), 0, 100000},
      {Nested("{", "7", "}", 100000), 0, 7},
  };
}

void CheckDepthCases() {
  for (const DepthCase& c : DepthCases()) {
    SCOPED_TRACE(c.text.substr(0, 24));
    ScopedExpressionContext scope;
    SetExpressionVariable("x", 1, 0);
    double value = 1;
    EXPECT_EQ(Evaluate(c.text, &value), c.code);
    EXPECT_EQ(value, c.expected);
    // Depth returns to 0 even after a failure, because every guard unwinds.
    EXPECT_EQ(scope.context().depth, 0);
  }
}

TEST(ExpressionEvaluator, DeepNestingFailsWithOverflow) {
  CheckDepthCases();
}

TEST(ExpressionEvaluator, DeepNestingFailsWithOverflowOnAThread) {
  std::thread worker(CheckDepthCases);
  worker.join();
}

// Calculation workers may run on small stacks.
TEST(ExpressionEvaluator, DeepNestingFailsWithOverflowOnASmallStack) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // 256 KiB is the worker stack that the depth limit is sized for.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t worker;
  ASSERT_EQ(pthread_create(
                &worker, &attributes,
                [](void*) -> void* {
                  CheckDepthCases();
                  return nullptr;
                },
                nullptr),
            0);
  pthread_join(worker, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace
