/*
 * Computes a port's excitation at a time. The value is either interpolated from file samples or is
 * a sine whose amplitude and phase come from expression texts evaluated with t and f set. It is
 * zero outside the window [tMinS, tMaxS].
 */
#include "solver/core/port_excitation.h"

#include <cmath>
#include <vector>

#include "foundation/expression_evaluator.h"
#include "platform/c_locale.h"

namespace kor::core {
namespace {

// Evaluates a private copy of text (the evaluator writes into its text).
double Evaluate(const std::string& text, double t, double f, CKorLibError& error) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  double value = 0.0;
  const int code = EvaluateExpression(copy.data(), &value);
  // On failure only the first message is kept, with t and f in it, and 0 is returned.
  if (code != 0) {
    if (!error.IsError())
      error.SetErrorString(platform::FormatC("In{%s}%s; t=(%lg);f=(%lg);", text.c_str(),
                                             ExpressionErrorText(code), t, f));
    return 0.0;
  }
  return value;
}

}  // namespace

double PortExcitation::Value(double tS, double omegaT, CKorLibError& error) const {
  double e;
  if (fromFile) {
    e = InterpolatePortSignal(samples, tS / timeUnitFactor);
  } else {
    const double t = tS / timeUnitFactor;
    const double f = freqHz / freqUnitFactor;
    // t and f are set, in the user's units, before either text is evaluated.
    SetExpressionVariable("t", 1, t);
    SetExpressionVariable("f", 1, f);
    const double amplitude = signalText.empty() ? 1.0 : Evaluate(signalText, t, f, error);
    // An empty phase text means phase 0. Otherwise the phase is negated and scaled by
    // angleUnitFactor before it is added to omegaT.
    const double phase =
        phaseText.empty() ? 0.0 : -Evaluate(phaseText, t, f, error) * angleUnitFactor;
    e = std::sin(omegaT + phase) * amplitude;
  }
  // The negated test also gives 0 for a not-a-number tS. The value is worked out first, so the
  // texts are evaluated even outside the window.
  if (!(tS >= tMinS && tS <= tMaxS)) return 0.0;
  return e;
}

}  // namespace kor::core
