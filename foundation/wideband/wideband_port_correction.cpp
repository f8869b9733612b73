// The excited port's reflection measured on the grid is relative to the
// port's admittance at the step's FREQ; the wave admittance of the grid
// varies with frequency. With theta = sqrt(2) pi DELTA f / c0 the grid's
// admittance of the port's lowest mode is
//   Y(f) = sin(arccos(2 cos theta - g)) / sin theta,
// g = cos(pi DELTA / W) for a conducting-ended port of aperture W (the mode
// has a cut-off where 2 cos theta - g leaves [-1, 1]) and g = 1 for a
// MAGNETIC port (a TEM mode without cut-off). The reflection between Y(f) and
// Y(FREQ) is the correction factor c = (Y(f) - Y(FREQ)) / (Y(f) + Y(FREQ)).

#include "foundation/wideband/wideband_port_correction.h"

#include <cmath>
#include <numbers>

#include "foundation/wideband/wideband.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr double kSpeedOfLight = 299792458;

// sin(arccos(h)) / sin(theta); h must lie in [-1, 1].
double GridAdmittance(double h, double sinTheta) {
  return std::sin(std::acos(h)) / sinTheta;
}

}  // namespace

std::complex<double> MoebiusShift(std::complex<double> s, double c) {
  const std::complex<double> denominator = 1.0 + c * s;
  if (std::norm(denominator) < 1e-300) return s;
  return (s + c) / denominator;
}

double CKorWideband::PortCorrectionFactor(double frequencyHz, int port) {
  if (port < 0 || port >= static_cast<int>(portRecords.size())) return 0;
  const WidebandPortRecord& record = portRecords[static_cast<size_t>(port)];
  if (!(record.delta > 0) || !(record.aperture > 0) || !(record.referenceFrequency > 0)) return 0;
  const double k = std::sqrt(2.0) * std::numbers::pi * record.delta;
  const double theta = k * frequencyHz / kSpeedOfLight;
  if (std::fabs(std::sin(theta)) < 1e-30) return 0;
  const double g =
      record.magnetic ? 1.0 : std::cos(std::numbers::pi * record.delta / record.aperture);
  const double h = 2 * std::cos(theta) - g;
  if (h < -1 || h > 1) {
    SetError(platform::FormatC(
        "Wideband: frequency %lg Hz is below the cutoff of port %d (aperture %lg m)", frequencyHz,
        port + 1, record.aperture));
    return 0;
  }
  const double admittance = GridAdmittance(h, std::sin(theta));
  const double thetaReference = k * record.referenceFrequency / kSpeedOfLight;
  if (std::fabs(std::sin(thetaReference)) < 1e-30) return 0;
  const double hReference = 2 * std::cos(thetaReference) - g;
  if (hReference < -1 || hReference > 1) {
    // The port's admittance at FREQ has no real value: there is nothing to
    // refer the reflection to, so it stays as measured.
    if (referenceWarned.size() != portRecords.size())
      referenceWarned.assign(portRecords.size(), false);
    if (!referenceWarned[static_cast<size_t>(port)]) {
      referenceWarned[static_cast<size_t>(port)] = true;
      AddWarning(
          platform::FormatC("Wideband: the reference frequency %lg Hz of port %d is below its "
                            "cutoff (aperture %lg m) - its reflection "
                            "is not corrected",
                            record.referenceFrequency, port + 1, record.aperture));
    }
    return 0;
  }
  const double reference = GridAdmittance(hReference, std::sin(thetaReference));
  if (admittance + reference == 0) return 0;
  return (admittance - reference) / (admittance + reference);
}

void CKorWideband::ApplyPortCorrection(std::vector<std::complex<double>>& S, int p,
                                       double frequencyHz) {
  const double c = PortCorrectionFactor(frequencyHz, p);
  if (c == 0 || p < 0 || p >= static_cast<int>(S.size())) return;
  const size_t excited = static_cast<size_t>(p);
  if (S.size() != 2) {
    S[excited] = MoebiusShift(S[excited], c);
    return;
  }
  // A symmetric two-port: the even and odd excitations are one-ports each,
  // and both see the same port admittance.
  const size_t other = 1 - excited;
  const std::complex<double> even = MoebiusShift(S[excited] + S[other], c);
  const std::complex<double> odd = MoebiusShift(S[excited] - S[other], c);
  S[excited] = (even + odd) / 2.0;
  S[other] = (even - odd) / 2.0;
}

}  // namespace kor
