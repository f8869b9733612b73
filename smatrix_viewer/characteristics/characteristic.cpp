#include "smatrix_viewer/characteristics/characteristic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr YTypeEntry kYTypes[] = {
    {0, "VSWR", Characteristic::kVswr},
    {1, "L dB", Characteristic::kLossDb},
    {2, "|S|", Characteristic::kModulus},
    {4, "Phase S - grad", Characteristic::kPhaseDeg},
    {3, "Phase S - rad", Characteristic::kPhaseRad},
};

constexpr int kUserXCode = 4;

}  // namespace

std::span<const YTypeEntry> SMatrixYTypes() { return kYTypes; }

const YTypeEntry& SMatrixYType(int code) {
  for (const YTypeEntry& entry : kYTypes)
    if (entry.code == code) return entry;
  return kYTypes[0];
}

double SModulus(std::complex<double> s) {
  const double m = std::max(std::fabs(s.real()), std::fabs(s.imag()));
  if (m == 0.0) return 0.0;
  const double re = s.real() / m;
  const double im = s.imag() / m;
  return m * std::sqrt(im * im + re * re);
}

double SArgument(std::complex<double> s) {
  const double re = s.real();
  const double im = s.imag();
  if (re == 0.0 && im == 0.0) return 0.0;
  if (re == 0.0) return im > 0.0 ? -4.71238898038469 : -1.5707963267948966;
  if (im == 0.0) return re > 0.0 ? 0.0 : -3.141592653589793;
  double t = std::atan(im / re);
  if (im > 0.0 && re > 0.0) t -= 6.283185307179586;
  if (re < 0.0) t -= 3.141592653589793;
  return t;
}

double CharacteristicValue(Characteristic characteristic, std::complex<double> s) {
  switch (characteristic) {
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
  double m = SModulus(s);
  if (std::fabs(m - 1.0) < 1e-4) m = 0.9999;
  return (1.0 + m) / (1.0 - m);
}

ExpressionKind ExpressionKindFor(int yCode, int xCode) {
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
