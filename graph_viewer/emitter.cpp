/*
 * Computes the element factor of one emitter. SetElementExpression classifies the text once.
 * IsInSector decides whether an angle lies in the emitter's sector, and GetElementValue combines
 * the two, sending general texts through the expression evaluator. GetWeightedElementValue scales
 * that factor by the amplitude.
 */
#include "graph_viewer/emitter.h"

#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"

namespace kor {

using namespace pattern;

void cIzl::SetElementExpression(const std::string& text) {
  elementExpression_ = text;
  if (text.empty() || text == "1.")
    kind_ = kConstant;
  else if (text == "sin(f)")
    kind_ = kSine;
  else if (text == "cos(f)")
    kind_ = kCosine;
  else
    kind_ = kEvaluated;
}

bool cIzl::IsInSector(double phi) const {
  if (elementExpression_.empty()) return true;
  double width = fiMax_ - fiMin_;
  // A sector with FiMax below FiMin wraps through 0: FiMin 5 and FiMax 1 give a width of 1 - 5 +
  // 2π, about 2.283.
  if (width < 0) width += kFullTwoPi;
  if (width >= kFullTwoPiLess) return true;
  double start = std::fmod(fiMin_, kFullTwoPi);
  if (start < 0) start += kFullTwoPi;
  double offset = std::fmod(phi - start, kFullTwoPi);
  if (offset < 0) offset += kFullTwoPi;
  // offset is phi's distance from the sector start going up in angle. An offset up to 1e-12 past
  // the width, or just under a full turn, also counts as inside.
  return offset <= width + 1e-12 || offset >= kFullTwoPiLess;
}

double cIzl::GetElementValue(double phi) const {
  if (elementExpression_.empty()) return 1.0;
  if (!IsInSector(phi)) return kTiny;
  switch (kind_) {
    case kConstant:
      return 1.0;
    case kSine:
      return std::sin(phi);
    case kCosine:
      return std::cos(phi);
    default:
      break;
  }
  // The evaluator strips blanks in place: it gets copies, never the stored text.
  std::string assignment = platform::FormatC("f=(%lg);", phi);
  std::string expression = "(" + elementExpression_ + ");";
  double value = 0.0;
  // Assigning f and evaluating the text are two calls on the same evaluator context, and the
  // second relies on the first.
  if (EvaluateExpression(assignment.data(), &value) != 0) return 0.0;
  if (EvaluateExpression(expression.data(), &value) != 0) return 0.0;
  return value;
}

double cIzl::GetWeightedElementValue(double phi) const {
  if (std::fabs(amplitude_) < kTiny) return 0.0;
  return amplitude_ * GetElementValue(phi);
}

}  // namespace kor
