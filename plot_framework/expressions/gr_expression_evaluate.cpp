#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/expression/expression_evaluator_codes.h"
#include "foundation/numbers/truncated_pi.h"
#include "platform/c_locale.h"
#include "plot_framework/expressions/complex_functions.h"
#include "plot_framework/expressions/gr_expression.h"

namespace kor {

namespace {
// The text handed to the evaluator is at most this long (a 10000-character
// buffer with its terminator); every append is cut at that end.
constexpr size_t kMaxTextLength = 9999;
// The longest "(%.17g)" of a finite value: sign, 17 digits, point, "e-308".
constexpr size_t kMaxValueTextLength = 26;
constexpr double kTwoPi = 2 * kPiTruncated;
constexpr double kDegreesPerRadian = 180 / kPiTruncated;

void AppendCut(std::string& text, const std::string& part) {
  if (text.size() >= kMaxTextLength) return;
  text.append(part, 0, kMaxTextLength - text.size());
}

// Evaluates a private copy; 0 when the evaluator reports an error.
double EvaluateText(std::string text) {
  double value = 0.0;
  if (EvaluateExpression(text.data(), &value) != 0) return 0.0;
  return value;
}
}  // namespace

bool CKORGrExpression::FitsEvaluator() const {
  size_t length = items_.size() * kMaxValueTextLength;
  for (const std::string& piece : pieces_) length += piece.size();
  if (length > kMaxTextLength || pieces_.empty()) return false;
  std::string probe = pieces_[0];
  for (size_t i = 1; i < pieces_.size(); ++i) probe += "(1)" + pieces_[i];
  double value = 0.0;
  return EvaluateExpression(probe.data(), &value) != expression_codes::kOverflow;
}

bool CKORGrExpression::HasPoint(int i, int j) const {
  if (items_.empty() || i < 0 || i >= GetFileCount() || j < 0) return false;
  // j must lie within file 0's points, and within file i's (which the document
  // guarantees through HasEqualXArrays, but an unchecked caller must not read
  // past an array).
  return static_cast<size_t>(j) < items_[0].x.size() &&
         static_cast<size_t>(j) < items_[static_cast<size_t>(i)].y.size();
}

double CKORGrExpression::EvaluateX(int j) {
  if (!HasPoint(0, j)) return 0.0;
  const double x = items_[0].x[static_cast<size_t>(j)];
  EvaluateText(platform::FormatC("{f=(%.17g)}", x));
  return x;
}

double CKORGrExpression::FileValue(Kind kind, int i, int j) {
  const ComplexValue& s = items_[static_cast<size_t>(i)].y[static_cast<size_t>(j)];
  switch (kind) {
    case Kind::kVswr: {
      double m = ComplexModulus(s);
      if (std::fabs(m - 1.0) < 1e-4) m = 0.9999;
      return (1.0 + m) / (1.0 - m);
    }
    case Kind::kLossDb:
      return -20.0 * std::log10(ComplexModulus(s));
    case Kind::kPhaseDeg:
      return UnwrappedPhase(i, j) * kDegreesPerRadian;
    case Kind::kPhaseRad:
      return UnwrappedPhase(i, j);
    case Kind::kModulus:
      return ComplexModulus(s);
    case Kind::kPhaseDegWrapped:
      return WrappedPhase(i, j) * kDegreesPerRadian;
    case Kind::kPhaseRadWrapped:
      return WrappedPhase(i, j);
  }
  return 0.0;
}

double CKORGrExpression::Evaluate(Kind kind, int j) {
  if (!HasPoint(0, j)) return 0.0;
  for (int i = 0; i < GetFileCount(); ++i) {
    if (!HasPoint(i, j)) return 0.0;
  }
  EvaluateX(j);
  std::string text;
  AppendCut(text, pieces_[0]);
  for (int i = 0; i < GetFileCount(); ++i) {
    const double v = FileValue(kind, i, j);
    // The text of an infinite or undefined value is no number to the
    // evaluator: such a point is 0.
    if (!std::isfinite(v)) return 0.0;
    AppendCut(text, platform::FormatC("(%.17g)", v));
    AppendCut(text, pieces_[static_cast<size_t>(i) + 1]);
  }
  return EvaluateText(std::move(text));
}

double CKORGrExpression::WrappedPhase(int i, int j) {
  if (!HasPoint(i, j)) return 0.0;
  return ComplexArgument(items_[static_cast<size_t>(i)].y[static_cast<size_t>(j)]);
}

double CKORGrExpression::UnwrappedPhase(int i, int j) {
  if (!HasPoint(i, j)) return 0.0;
  Item& item = items_[static_cast<size_t>(i)];
  if (item.unwrapped.size() != item.y.size()) {
    // One pass over all points instead of a walk from 0 to j per request.
    item.unwrapped.assign(item.y.size(), 0.0);
    double a = ComplexArgument(item.y[0]);
    long turns = 0;
    item.unwrapped[0] = a;
    for (size_t k = 1; k < item.y.size(); ++k) {
      const double previous = a;
      a = ComplexArgument(item.y[k]);
      if (a > previous) ++turns;
      item.unwrapped[k] = a - static_cast<double>(turns) * kTwoPi;
    }
  }
  return item.unwrapped[static_cast<size_t>(j)];
}

}  // namespace kor
