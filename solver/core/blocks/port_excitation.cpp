/*
 * Computes the scalar excitation of an input port at one moment, either by interpolating file
 * samples or by evaluating the signal and phase expressions with t and f set as evaluator
 * variables. Value compiles the two texts the first time it is called and then reuses the compiled
 * programs.
 */
#include "solver/core/blocks/port_excitation.h"

#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "platform/c_locale.h"

namespace kor::core {
namespace {

double Evaluate(const ExpressionProgram& program, const std::string& text, double t, double f,
                CKorLibError& error) {
  double value = 0.0;
  const int code = program.Run(&value);
  // A failing program yields 0, and the message is set only while error is clear, so the first
  // failure's text is the one that stays.
  if (code != 0) {
    if (!error.IsError())
      error.SetErrorString(platform::FormatC("In{%s}%s; t=(%lg);f=(%lg);", text.c_str(),
                                             ExpressionErrorText(code), t, f));
    return 0.0;
  }
  return value;
}

}  // namespace

void PortExcitation::Compile() {
  signalProgram_ = ExpressionProgram(signalText);
  phaseProgram_ = ExpressionProgram(phaseText);
  compiled_ = true;
}

double PortExcitation::Value(double tS, double omegaT, CKorLibError& error) {
  double e;
  if (fromFile) {
    e = InterpolatePortSignal(samples, tS / timeUnitFactor);
  } else {
    const double t = tS / timeUnitFactor;
    const double f = freqHz / freqUnitFactor;
    SetExpressionVariable("t", 1, t);
    SetExpressionVariable("f", 1, f);
    if (!compiled_) Compile();
    const double amplitude =
        signalText.empty() ? 1.0 : Evaluate(signalProgram_, signalText, t, f, error);
    const double phase = phaseText.empty()
                             ? 0.0
                             : -Evaluate(phaseProgram_, phaseText, t, f, error) * angleUnitFactor;
    e = std::sin(omegaT + phase) * amplitude;
  }
  // The window is checked after computing, so an expression that fails outside Tmin..Tmax still
  // sets error even though 0 is returned.
  if (!(tS >= tMinS && tS <= tMaxS)) return 0.0;
  return e;
}

}  // namespace kor::core
