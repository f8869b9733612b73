/*
 * Tests CKORGrExpression in its order of use: construct it with a "{...}" text, call Parse, give
 * each bracketed file its X values and complex Y values through SetItemPoints, then evaluate one
 * point. Parse splits the text into file names and the text pieces between them, and returns an
 * error text when brackets are missing or do not pair. Each evaluation kind first turns every
 * file's value at the point into a real number (modulus, VSWR, loss, wrapped or unwrapped phase),
 * then evaluates the text with those numbers and with f set to the point's X value. Bad text,
 * out-of-range indices and infinite results give 0. Evaluations run while a
 * ScopedExpressionContext is held.
 */
#include "plot_framework/expressions/gr_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/expression/expression_evaluator.h"

using namespace kor;

namespace {
constexpr double kPi = 3.141592653589793;

// error is the expected Parse result (empty on success); names are the bracketed files in order;
// pieces are the text around them, one more than the names on success.
struct ParseCase {
  std::string text;
  std::string error;
  std::vector<std::string> names;
  std::vector<std::string> pieces;
};

TEST(GrExpressionParseTest, SplitsIntoFilesAndPieces) {
  // Brackets inside a name nest ("a[1].s"), blanks belong to the name and an empty name is
  // accepted; a failed parse leaves no names and no pieces.
  const ParseCase cases[] = {
      {"{[a.s]}", "", {"a.s"}, {"{", "}"}},
      {"{2*[a.s]+[b.s]}", "", {"a.s", "b.s"}, {"{2*", "+", "}"}},
      {"{[a[1].s]}", "", {"a[1].s"}, {"{", "}"}},
      {"{[my file.s]/[x]}", "", {"my file.s", "x"}, {"{", "/", "}"}},
      {"{[]}", "", {""}, {"{", "}"}},
      {"{]a.s[}", "Bad_Nvar_or_Bad_Bracket[]", {}, {}},
      {"{[a.s}", "Bad_Nvar_or_Bad_Bracket[]", {}, {}},
      {"{a.s}", "Bad_Nvar_or_Bad_Bracket[]", {}, {}},
      {"{[a.s]]}", "Bad_Nvar_or_Bad_Bracket[]", {}, {}},
      {"", "Bad_Nvar_or_Bad_Bracket[]", {}, {}},
  };
  for (const ParseCase& c : cases) {
    CKORGrExpression e(c.text);
    EXPECT_EQ(e.Parse(), c.error) << c.text;
    ASSERT_EQ(e.GetFileCount(), static_cast<int>(c.names.size())) << c.text;
    for (size_t i = 0; i < c.names.size(); ++i) {
      ASSERT_NE(e.GetFileName(static_cast<int>(i)), nullptr);
      EXPECT_EQ(*e.GetFileName(static_cast<int>(i)), c.names[i]) << c.text;
    }
    EXPECT_EQ(e.GetPieces(), c.pieces) << c.text;
    // Indices below 0 or at the file count give null rather than throwing.
    EXPECT_EQ(e.GetFileName(-1), nullptr);
    EXPECT_EQ(e.GetFileName(e.GetFileCount()), nullptr);
    EXPECT_EQ(e.GetXArray(e.GetFileCount()), nullptr);
  }
}

TEST(GrExpressionParseTest, FailedParseEvaluatesToZero) {
  CKORGrExpression e("{a}");
  // "{a}" has no bracketed name, so Parse fails and every evaluation then returns 0.
  EXPECT_FALSE(e.Parse().empty());
  EXPECT_EQ(e.EvaluateModulus(0), 0.0);
  EXPECT_EQ(e.UnwrappedPhase(0, 0), 0.0);
}

// n X values counting up by 1 from start, e.g. Ramp(3) = 1, 2, 3.
std::vector<double> Ramp(int n, double start = 1.0) {
  std::vector<double> x(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) x[static_cast<size_t>(k)] = start + k;
  return x;
}

TEST(GrExpressionTest, UnequalPointCountsOrXValuesAreRefused) {
  CKORGrExpression e("{[a]-[b]}");
  ASSERT_EQ(e.Parse(), "");
  ASSERT_TRUE(e.SetItemPoints(0, Ramp(101), std::vector<ComplexValue>(101)));
  ASSERT_TRUE(e.SetItemPoints(1, Ramp(100), std::vector<ComplexValue>(100)));
  // 101 against 100 points gives 0, equal ramps give 1, and a shift of only 1e-12 already counts
  // as unequal.
  EXPECT_EQ(e.HasEqualXArrays(), 0);
  ASSERT_TRUE(e.SetItemPoints(1, Ramp(101), std::vector<ComplexValue>(101)));
  EXPECT_EQ(e.HasEqualXArrays(), 1);
  ASSERT_TRUE(e.SetItemPoints(1, Ramp(101, 1.0 + 1e-12), std::vector<ComplexValue>(101)));
  EXPECT_EQ(e.HasEqualXArrays(), 0);
  // X and Y counts that differ are refused, and so is file index 2, since the text names only two
  // files.
  EXPECT_FALSE(e.SetItemPoints(1, Ramp(3), std::vector<ComplexValue>(2)));
  EXPECT_FALSE(e.SetItemPoints(2, Ramp(3), std::vector<ComplexValue>(3)));
}

// One file with one point holding a reflection of modulus m.
double OnePoint(const char* text, CKORGrExpression::Kind kind, ComplexValue value) {
  // The context is held only around this one evaluation; the single X value is 1e9.
  ScopedExpressionContext context;
  CKORGrExpression e(text);
  EXPECT_EQ(e.Parse(), "");
  EXPECT_TRUE(e.SetItemPoints(0, {1e9}, {value}));
  return e.Evaluate(kind, 0);
}

TEST(GrExpressionTest, VswrAndLossOfTextbookReflections) {
  struct Case {
    double modulus;
    double vswr;
    double lossDb;
  };
  // VSWR = (1 + |G|) / (1 - |G|), return loss = -20 log10 |G|.
  const Case cases[] = {
      {0.5, 3.0, 6.0206},
      {0.2, 1.5, 13.9794},
      {1.0 / 3.0, 2.0, 9.5424},
  };
  using Kind = CKORGrExpression::Kind;
  for (const Case& c : cases) {
    // The same modulus along a direction that is not the real axis.
    const ComplexValue g{c.modulus * 0.6, -c.modulus * 0.8};
    EXPECT_NEAR(OnePoint("{[a]}", Kind::kVswr, g), c.vswr, 1e-9) << c.modulus;
    EXPECT_NEAR(OnePoint("{[a]}", Kind::kLossDb, g), c.lossDb, 5e-5) << c.modulus;
  }
  // |G| = 1 is computed with 0.9999: 1.9999 / 0.0001.
  EXPECT_NEAR(OnePoint("{[a]}", Kind::kVswr, {0, 1}), 19999.0, 1e-6);
  EXPECT_NEAR(OnePoint("{[a]}", Kind::kModulus, {3, 4}), 5.0, 1e-12);
  // 2*5+1 = 11 and not |7+8i| ≈ 10.63, because the file is replaced by its modulus before the text
  // is evaluated.
  EXPECT_NEAR(OnePoint("{2*[a]+1}", Kind::kModulus, {3, 4}), 11.0, 1e-12);
}

TEST(GrExpressionTest, InfiniteOrBadValuesGiveZero) {
  using Kind = CKORGrExpression::Kind;
  // -20 log10 0 is infinite, so 0 is returned; the next lines show bad text and a division by zero
  // (5 - 5) giving 0 too.
  EXPECT_EQ(OnePoint("{[a]}", Kind::kLossDb, {0, 0}), 0.0);
  EXPECT_EQ(OnePoint("{[a]+}", Kind::kModulus, {3, 4}), 0.0);
  EXPECT_EQ(OnePoint("{1/([a]-5)}", Kind::kModulus, {3, 4}), 0.0);
}

TEST(GrExpressionTest, VariableFHoldsTheXValueOfThePoint) {
  ScopedExpressionContext context;
  CKORGrExpression e("{[a]*f}");
  ASSERT_EQ(e.Parse(), "");
  // With f as X: 1*2 = 2, 2*3.5 = 7, 0.5*1e10 = 5e9; indices 3 and -1 lie outside the three
  // points.
  ASSERT_TRUE(e.SetItemPoints(0, {2.0, 3.5, 1e10}, {{1, 0}, {2, 0}, {0.5, 0}}));
  EXPECT_NEAR(e.EvaluateModulus(0), 2.0, 1e-12);
  EXPECT_NEAR(e.EvaluateModulus(1), 7.0, 1e-12);
  EXPECT_NEAR(e.EvaluateModulus(2), 5e9, 1e-3);
  EXPECT_EQ(e.EvaluateModulus(3), 0.0);
  EXPECT_EQ(e.EvaluateModulus(-1), 0.0);
}

TEST(GrExpressionTest, DifferenceOfTwoFiles) {
  ScopedExpressionContext context;
  CKORGrExpression e("{[a]-[b]}");
  ASSERT_EQ(e.Parse(), "");
  ASSERT_TRUE(e.SetItemPoints(0, {1, 2}, {{0.5, 0}, {0.2, 0}}));
  ASSERT_TRUE(e.SetItemPoints(1, {1, 2}, {{0.2, 0}, {0.5, 0}}));
  // File a has VSWRs 3 and 1.5, file b has 1.5 and 3, so the text subtracts per-file VSWRs: +1.5,
  // then -1.5.
  EXPECT_NEAR(e.EvaluateVswr(0), 3.0 - 1.5, 1e-12);
  EXPECT_NEAR(e.EvaluateVswr(1), 1.5 - 3.0, 1e-12);
}

// Unit values e^{-i step j}, whose continuous phase is -step*j.
std::vector<ComplexValue> FallingPhase(int n, double stepRad) {
  std::vector<ComplexValue> y;
  for (int j = 0; j < n; ++j) y.push_back({std::cos(-stepRad * j), std::sin(-stepRad * j)});
  return y;
}

TEST(GrExpressionTest, FallingPhaseUnwrapsToAStraightLine) {
  // A step of 4 rad is more than pi: the wrapped argument goes 0, -4, -8+2pi ≈ -1.72, a rise that
  // counts one turn and so gives -8.
  for (double step : {0.3, 4.0}) {
    ScopedExpressionContext context;
    CKORGrExpression e("{[a]}");
    ASSERT_EQ(e.Parse(), "");
    ASSERT_TRUE(e.SetItemPoints(0, Ramp(200), FallingPhase(200, step)));
    for (int j = 0; j < 200; ++j) {
      EXPECT_NEAR(e.UnwrappedPhase(0, j), -step * j, 1e-9) << step << " " << j;
    }
    // The same through the text: radians and degrees.
    EXPECT_NEAR(e.EvaluatePhaseRad(150), -step * 150, 1e-9);
    EXPECT_NEAR(e.EvaluatePhaseDeg(150), -step * 150 * 180 / kPi, 1e-7);
  }
}

TEST(GrExpressionTest, EveryRiseOfTheArgumentCountsAsATurn) {
  ScopedExpressionContext context;
  CKORGrExpression e("{[a]}");
  ASSERT_EQ(e.Parse(), "");
  // Arguments -6.2 then -0.1; then a small rise to -0.05.
  const double args[] = {-6.2, -0.1, -0.05};
  std::vector<ComplexValue> y;
  for (double a : args) y.push_back({std::cos(a), std::sin(a)});
  ASSERT_TRUE(e.SetItemPoints(0, Ramp(3), y));
  EXPECT_NEAR(e.UnwrappedPhase(0, 0), -6.2, 1e-12);
  EXPECT_NEAR(e.UnwrappedPhase(0, 1), -0.1 - 6.283185307178, 1e-12);
  EXPECT_NEAR(e.UnwrappedPhase(0, 2), -0.05 - 2 * 6.283185307178, 1e-12);
  // Point 3 lies past the three points and file 1 does not exist, so both give 0.
  EXPECT_EQ(e.UnwrappedPhase(0, 3), 0.0);
  EXPECT_EQ(e.UnwrappedPhase(1, 0), 0.0);
}

// The wrapped kinds take each file's argument as it is, in (-2pi, 0]:
// e^{-i 4j} at j = 2 has the argument -8 + 2pi, the continuous phase -8.
TEST(GrExpressionTest, WrappedPhaseStaysWithinOneTurn) {
  ScopedExpressionContext context;
  CKORGrExpression e("{[a]-[b]}");
  ASSERT_EQ(e.Parse(), "");
  ASSERT_TRUE(e.SetItemPoints(0, Ramp(3), FallingPhase(3, 4.0)));
  ASSERT_TRUE(e.SetItemPoints(1, Ramp(3), {{0, -1}, {0, -1}, {-1, 0}}));
  EXPECT_NEAR(e.WrappedPhase(0, 2), -8.0 + 2 * kPi, 1e-12);
  EXPECT_NEAR(e.WrappedPhase(1, 2), -kPi, 1e-12);
  EXPECT_NEAR(e.EvaluatePhaseRadWrapped(2), (-8.0 + 2 * kPi) - (-kPi), 1e-12);
  // At point 1, file a has argument -4 and file b (0,-1) has -pi/2; their difference in degrees is
  // -4*180/pi + 90.
  EXPECT_NEAR(e.EvaluatePhaseDegWrapped(1), -4.0 * 180 / kPi + 90.0, 1e-9);
  // File b's arguments -pi/2, -pi/2, -pi never rise, so its unwrapped phase stays -pi, while file
  // a unwraps to -8.
  EXPECT_NEAR(e.EvaluatePhaseRad(2), -8.0 - (-kPi), 1e-9);
  EXPECT_EQ(e.WrappedPhase(0, 3), 0.0);
  EXPECT_EQ(e.WrappedPhase(2, 0), 0.0);
}

// The text of a point must fit the evaluator's buffer of 9999 characters
// with the longest value text, 26 characters ("(-1.2345678901234567e-308)"),
// for each file: "{", the value and "}" leave 9971 for a run of blanks.
TEST(GrExpression, FitsTheEvaluatorsBufferWithTheLongestValues) {
  ScopedExpressionContext context;
  for (size_t blanks : {size_t{9971}, size_t{9972}}) {
    CKORGrExpression expression("{[a.s]" + std::string(blanks, ' ') + "}");
    ASSERT_EQ(expression.Parse(), "");
    EXPECT_EQ(expression.FitsEvaluator(), blanks == 9971) << blanks;
  }
  // About 1200 characters are far below the buffer, yet 600 nested parentheses fail, so
  // FitsEvaluator refuses this text for a reason other than its length.
  CKORGrExpression nested("{" + std::string(600, '(') + "[a.s]" + std::string(600, ')') + "}");
  ASSERT_EQ(nested.Parse(), "");
  EXPECT_FALSE(nested.FitsEvaluator());
  // An error of the values (here a division by zero) is no error of the text.
  CKORGrExpression divided("{1/([a.s]-1)}");
  ASSERT_EQ(divided.Parse(), "");
  EXPECT_TRUE(divided.FitsEvaluator());
}

}  // namespace
