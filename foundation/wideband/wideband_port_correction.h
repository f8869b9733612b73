#pragma once
// The bilinear map that moves a reflection coefficient from one reference
// admittance to another: (s + c) / (1 + c s) with the reflection c between
// the two admittances.

#include <complex>

namespace kor {

// (s + c) / (1 + c s); s unchanged when |1 + c s|^2 is below 1e-300.
std::complex<double> MoebiusShift(std::complex<double> s, double c);

}  // namespace kor
