/*
 * Evaluates the grid wave formulas of the header: the phase g per cell, the cosine q of a plane
 * wave or of a port's half-sine mode, and the load sin(acos(q)) / sin(g). Each function works g
 * out again from frequency and cell size, so they share no state.
 */
#include "solver/core/loop/wave_admittance.h"

#include <cmath>

#include "solver/core/grid/step_parameters.h"
#include "solver/core/loop/node_admittance.h"

namespace kor::core {

double GridPhasePerCell(double freqHz, double deltaM) {
  return std::sqrt(2.0) * kPiTruncated * deltaM * freqHz / kSpeedOfLight;
}

double PlaneWaveCosine(double w, double freqHz, double deltaM) {
  const double g = GridPhasePerCell(freqHz, deltaM);
  // With w = 0 this is q = 2 * cos(g) - 1.
  return (std::fabs(w) / 2 + 2) * std::cos(g) - 1 - w / 2;
}

double PortModeCosine(double w, double freqHz, double deltaM, double widthM) {
  const double g = GridPhasePerCell(freqHz, deltaM);
  return (std::fabs(w) / 2 + 2) * std::cos(g) - w / 2 - std::cos(kPiTruncated * deltaM / widthM);
}

double GetWaveAdmittance(double w, double freqHz, double deltaM) {
  const double q = PlaneWaveCosine(w, freqHz, deltaM);
  // acos yields not-a-number once q leaves [-1, 1], and so does the result.
  return std::sin(std::acos(q)) / std::sin(GridPhasePerCell(freqHz, deltaM));
}

}  // namespace kor::core
