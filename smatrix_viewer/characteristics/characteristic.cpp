/*
 * Maps the S-matrix viewer's Y-type codes to characteristics and computes each characteristic from
 * one complex S value. It uses the same modulus and argument as the expression graphs. It also
 * chooses the expression kind for a Y code and X code pair.
 */
#include "smatrix_viewer/characteristics/characteristic.h"

#include <algorithm>
#include <cmath>

#include "foundation/smatrix/smatrix_store.h"
#include "plot_framework/expressions/complex_functions.h"

namespace kor {

namespace {

// The table is not in code order: code 4 precedes code 3, so walking the span yields degrees
// before radians.
constexpr YTypeEntry kYTypes[] = {
    {0, "VSWR", Characteristic::kVswr},
    {1, "L dB", Characteristic::kLossDb},
    {2, "|S|", Characteristic::kModulus},
    {4, "Phase S - grad", Characteristic::kPhaseDeg},
    {3, "Phase S - rad", Characteristic::kPhaseRad},
};

constexpr int kUserXCode = 4;

}  // namespace

std::span<const YTypeEntry> SMatrixYTypes() {
  return kYTypes;
}

const YTypeEntry& SMatrixYType(int code) {
  for (const YTypeEntry& entry : kYTypes)
    if (entry.code == code) return entry;
  // An unknown code falls back to the first entry, VSWR.
  return kYTypes[0];
}

// The plot views' own modulus and argument, shared with the expression graphs.
double SModulus(std::complex<double> s) {
  return ComplexModulus({s.real(), s.imag()});
}
double SArgument(std::complex<double> s) {
  return ComplexArgument({s.real(), s.imag()});
}

// A value counts as not computed when either its real or its imaginary part holds the marker.
bool IsNotComputed(std::complex<double> s) {
  return s.real() == kSMatrixNotComputed || s.imag() == kSMatrixNotComputed;
}

double CharacteristicValue(Characteristic characteristic, std::complex<double> s) {
  switch (characteristic) {
    // Loss in dB from the modulus: |S| = 0.5 gives about 6.02.
    case Characteristic::kLossDb:
      return -20.0 * std::log10(SModulus(s));
    case Characteristic::kModulus:
      return SModulus(s);
    case Characteristic::kPhaseRad:
      return SArgument(s);
    case Characteristic::kPhaseDeg:
      return SArgument(s) * kDegreesPerRadian;
    case Characteristic::kVswr:
      break;
  }
  // VSWR from |S|: m = 0.5 gives 1.5 / 0.5 = 3. A modulus within 1e-4 of 1 is replaced by 0.9999,
  // giving 19999 instead of a division by zero.
  double m = SModulus(s);
  if (std::fabs(m - 1.0) < 1e-4) m = 0.9999;
  return (1.0 + m) / (1.0 - m);
}

ExpressionKind ExpressionKindFor(int yCode, int xCode) {
  // Only the phase kinds depend on the X code, and X code 4 selects their wrapped forms. An
  // unknown Y code ends at VSWR through SMatrixYType's fallback.
  const bool wrapped = xCode == kUserXCode;
  switch (SMatrixYType(yCode).characteristic) {
    case Characteristic::kLossDb:
      return ExpressionKind::kLossDb;
    case Characteristic::kModulus:
      return ExpressionKind::kModulus;
    case Characteristic::kPhaseRad:
      return wrapped ? ExpressionKind::kPhaseRadWrapped : ExpressionKind::kPhaseRad;
    case Characteristic::kPhaseDeg:
      return wrapped ? ExpressionKind::kPhaseDegWrapped : ExpressionKind::kPhaseDeg;
    case Characteristic::kVswr:
      break;
  }
  return ExpressionKind::kVswr;
}

}  // namespace kor
