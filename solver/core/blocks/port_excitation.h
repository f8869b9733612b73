#pragma once
// PortExcitation: the scalar excitation e(t) of an input port, from a port
// signal file or from the input's signal and phase texts.
//
//   file:        e = the samples interpolated at t / TIME_UNIT
//   expressions: with the evaluator variables t = t / TIME_UNIT and
//                f = FREQ / FREQ_UNIT, A = value of the signal text (1 when
//                empty), phi = -(value of the phase text) * ANGLE_UNIT
//                factor (0 when empty): e = sin(omega*t + phi) * A
//   window:      e = 0 unless Tmin <= t <= Tmax
//
// Expressions are read once (Compile) and evaluated in the evaluation
// context current on the calling thread (the calculation's own), twice per
// call; a file costs one bisection. The unit factors are copied when the
// port is built.

#include <string>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/expression/expression_program.h"
#include "solver/core/blocks/port_signal_file.h"

namespace kor::core {

struct PortExcitation {
  std::string signalText;
  std::string phaseText;
  bool fromFile = false;
  PortSignalSamples samples;  // when fromFile
  double tMinS = -2147483647.0, tMaxS = 2147483647.0;
  double freqHz = 0.0;
  double timeUnitFactor = 1.0;
  double freqUnitFactor = 1.0;
  double angleUnitFactor = 1.0;

  // Reads the signal and phase texts into programs (else the first Value
  // call does); call it again after changing a text.
  void Compile();

  // e at model time tS (seconds) with omegaT = tS * FREQ * 2 * pi. An
  // expression that fails sets "In{%s}%s; t=(%lg);f=(%lg);" in error (when
  // clear) and counts as 0.
  double Value(double tS, double omegaT, CKorLibError& error);

 private:
  ExpressionProgram signalProgram_, phaseProgram_;
  bool compiled_ = false;
};

}  // namespace kor::core
