/*
 * Checks that an ExpressionProgram, built once from a formula text and then run against the
 * current expression context, gives exactly what EvaluateExpression gives on the same text. The
 * main test runs each case through both paths at six t values in turn. Each path keeps its own
 * variables from run to run, so assignments pile up. After every run it compares the result code,
 * the value's bits, four tracked variables and the context error code. The other tests check
 * sample values and the error text, which single letters a program reports it may read, and deep
 * parenthesis nesting.
 */
#include "foundation/expression/expression_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/expression/expression_evaluator.h"

using namespace kor;

namespace {

// compiled is what IsCompiled must report; a case with compiled false must still match the
// evaluator through the program's fallback.
struct ProgramCase {
  const char* text;
  bool compiled;  // read into a program (else left to the evaluator)
};

// Formulas as port texts write them, and the evaluator's corners: empty
// operands, statement lists, assignments, exponents, right-to-left "^",
// domain errors at run time, texts that fail to read, control forms.
const ProgramCase kCases[] = {
    {"2*t + 0.5", true},
    {"sin(360*f*t)", true},
    {"sin(2*pi*f*t)", false},
    {"exp(-((t-3)/1.5)^2)", true},
    {"-t", true},
    {"a-b-c", true},
    {"a+b-c", true},
    {"2^3^2", true},
    {"1.5e-3*t", true},
    {"-2.5e+2", true},
    {"{a=2;b=a*t};a+b", true},
    {"x=x+1;x", true},
    {"7;", true},
    {"", true},
    {";", true},
    {"sqrt(t-5)", true},
    {"log(t-4)*2", true},
    {"1/(t-4)", true},
    {"log10(0)+1/0", true},
    {"atan(t)*180", true},
    {"99999999999999999999", true},
    {"1e999", false},
    {"(t+1", false},
    {"foo(t)", false},
    {"2=t", false},
    {"t*", false},
    {"if(t-1){2};3", false},
    {"return(t*2)", false},
    {"while(3-i){i=i+1};i", false},
};

// Sets the same start variables, runs one form and returns value and code.
struct Outcome {
  double value;
  int code;
  // The variables the cases assign or step (x=x+1, a= and b= in a block, i in the while loop),
  // read back after each run so side effects are compared as well as results.
  double x, a, b, i;
};

// Both paths start from this one set of values, so x starts at 10 and i at 0 before any assignment
// runs.
void Prepare(ExpressionContext& context, double t) {
  context.variables['t'] = t;
  context.variables['f'] = 2.5;
  context.variables['a'] = 1.25;
  context.variables['b'] = -0.75;
  context.variables['c'] = 3.0;
  context.variables['p'] = 0;
  context.variables['x'] = 10.0;
  context.variables['i'] = 0.0;
}

// Takes the variables after the run, so an Outcome records what the run changed as well as its
// result.
Outcome Take(const ExpressionContext& context, double value, int code) {
  return Outcome{value,
                 code,
                 context.variables['x'],
                 context.variables['a'],
                 context.variables['b'],
                 context.variables['i']};
}

// Compares the object representation rather than using ==, so two NaN results with equal bits
// count as equal and 0.0 and -0.0 count as different.
bool SameBits(double left, double right) {
  return std::memcmp(&left, &right, sizeof left) == 0;
}

TEST(ExpressionProgram, RunsAsTheEvaluatorBitForBitAtEveryTime) {
  for (const ProgramCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Built once, outside the t loop, so the same compiled form is run again at every time.
    const ExpressionProgram program(c.text);
    EXPECT_EQ(c.compiled, program.IsCompiled());
    ScopedExpressionContext byText;
    Prepare(byText.context(), 0.0);
    // A separate copy of the starting variables: both paths begin equal but then each carries only
    // its own assignments.
    ExpressionContext byProgram = byText.context();
    // Several times in a row: assignments carry over from run to run.
    for (double t : {0.0, 3.0, 4.0, 5.0, 6.25, 1e300}) {
      // Only t is reset; every other variable keeps what the earlier runs assigned.
      byText.context().variables['t'] = t;
      // EvaluateExpression takes a writable char*, so each call gets a fresh copy that includes
      // the terminating NUL.
      std::vector<char> copy(c.text, c.text + std::strlen(c.text) + 1);
      // Both values start at -1.0, so the comparison also shows whether each path writes the value
      // on a failing run.
      double textValue = -1.0;
      // Evaluated before runContext is opened, while byText's context is the one in scope.
      const int textCode = EvaluateExpression(copy.data(), &textValue);
      const Outcome expected = Take(byText.context(), textValue, textCode);

      // The program runs in a scope made from byProgram. Its variables are copied back below so
      // that the next t carries on from this run.
      ScopedExpressionContext runContext(&byProgram);
      runContext.context().variables['t'] = t;
      double programValue = -1.0;
      const int programCode = program.Run(&programValue);
      const Outcome got = Take(runContext.context(), programValue, programCode);
      byProgram = runContext.context();

      EXPECT_EQ(expected.code, got.code) << "t=" << t;
      EXPECT_TRUE(SameBits(expected.value, got.value)) << expected.value << " " << got.value;
      EXPECT_TRUE(SameBits(expected.x, got.x) && SameBits(expected.a, got.a) &&
                  SameBits(expected.b, got.b) && SameBits(expected.i, got.i));
      // The context error codes must match too, so a failing run must record the same error on
      // both paths.
      EXPECT_EQ(byText.context().errorCode, runContext.context().errorCode);
    }
  }
}

TEST(ExpressionProgram, GivesTheFormulasValues) {
  ScopedExpressionContext scope;
  scope.context().variables['t'] = 2.0;
  double value = 0.0;
  // With t = 2, 3*t^2 is 12, and 2^3^2 groups to the right as 512, which divided by 64 is 8.
  EXPECT_EQ(0, ExpressionProgram("3*t^2 - 2^3^2/64").Run(&value));
  EXPECT_EQ(12.0 - 8.0, value);  // 2^(3^2) = 512
  // y becomes 3 and y*y gives 9; the assignment stays in the scope's context, as the next check
  // shows.
  EXPECT_EQ(0, ExpressionProgram("y = t + 1; y * y").Run(&value));
  EXPECT_EQ(9.0, value);
  EXPECT_EQ(3.0, scope.context().variables['y']);
  // t-2 is 0 here, so the division fails with a nonzero code and the value comes back as 0.0.
  EXPECT_NE(0, ExpressionProgram("1/(t-2)").Run(&value));
  EXPECT_EQ(0.0, value);
  // The text of the context's last error code must be what GetExpressionErrorText reports.
  EXPECT_STREQ(ExpressionErrorText(scope.context().errorCode), GetExpressionErrorText());
}

TEST(ExpressionProgram, KnowsWhichVariablesARunMayRead) {
  const struct {
    const char* text;
    const char* read;
    const char* unread;
  } cases[] = {
      {"1+0.5*sin(x*0.05)*cos(y*0.05)", "xy", "rfsinco"},
      {"a=x*y+1;a*r", "axyr", "f"},
      {"2.5", "", "xyrf"},
      {"return(x)", "xyrf", ""},  // left to the evaluator: anything
  };
  // The letters in sin and cos are function names, not reads; an assigned variable such as a still
  // counts as read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ExpressionProgram program(c.text);
    for (const char* v = c.read; *v != '\0'; ++v) EXPECT_TRUE(program.MayRead(*v)) << *v;
    for (const char* v = c.unread; *v != '\0'; ++v) EXPECT_FALSE(program.MayRead(*v)) << *v;
  }
}

TEST(ExpressionProgram, NestsAsDeeplyAsTheEvaluatorAllows) {
  // The code and the value are compared at whatever depth the evaluator accepts or refuses, so any
  // depth limit must hit both paths alike.
  for (int depth : {100, 400, 600}) {
    const std::string text = std::string(depth, '(') + "t" + std::string(depth, ')');
    const ExpressionProgram program(text);
    ScopedExpressionContext scope;
    scope.context().variables['t'] = 1.5;
    // A range over the std::string holds no terminator, so the NUL is added by hand.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    double expected = 0.0, got = 0.0;
    const int code = EvaluateExpression(copy.data(), &expected);
    EXPECT_EQ(code, program.Run(&got)) << depth;
    EXPECT_EQ(expected, got) << depth;
  }
}

}  // namespace
