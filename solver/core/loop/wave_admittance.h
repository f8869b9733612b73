#pragma once
// Admittances of a wave on the grid at the step frequency, shared by the
// absorber loads and the ports. g = sqrt(2) * pi * d * f / c is the phase of
// the scheme's plane wave per cell along a diagonal; W is the medium term of
// the node (4 * eps addition, or a plasma term), as y1 of the node update.
//
//   q(W, k) = (|W| / 2 + 2) * cos(g) - W / 2 - k
//   admittance = sin(acos(q)) / sin(g)
//
// with k = 1 for a plane wave (absorbers, MAGNETIC ports) and
// k = cos(pi * d / width) for the half-sine mode of a conducting-ended port
// of that width. The mode propagates only for q in [-1, 1].

namespace kor::core {

// g of the formulas above.
double GridPhasePerCell(double freqHz, double deltaM);

// q of a plane wave: (|w| / 2 + 2) * cos(g) - 1 - w / 2.
double PlaneWaveCosine(double w, double freqHz, double deltaM);
// q of the half-sine mode of a conducting-ended port of widthM:
// (|w| / 2 + 2) * cos(g) - w / 2 - cos(pi * d / widthM).
double PortModeCosine(double w, double freqHz, double deltaM, double widthM);

// sin(acos(q)) / sin(g) for transverse term 1: the load of a node whose
// medium term is w. Not a number when q lies outside [-1, 1]; callers test
// PlaneWaveCosine first.
double GetWaveAdmittance(double w, double freqHz, double deltaM);

// The vacuum load, GetWaveAdmittance(0, ...).
inline double VacuumLoad(double freqHz, double deltaM) {
  return GetWaveAdmittance(0.0, freqHz, deltaM);
}

}  // namespace kor::core
