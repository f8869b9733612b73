#pragma once
// SetNodeAdmittance: the medium sums that the blocks left in the grid become
// the admittances of the node update, once per medium (see NodeMedium).
//
// X-mode (g = eps addition, N electron concentration 1/m^3, Y loss,
// S conductivity S/m, B magnetic field T; w = 2*pi*FREQ;
// c = 3182.6071277994392/w^2, where 3182.6071277994392 = e^2/(eps0*m_e)):
//   S != 0: y2 = S*(2*dT)/8.854187817e-12 + Y, else y2 = Y
//   N != 0 and g - N*c == 0 exactly: the node is vacuum (N = g = 0)
//   dielectric (g >= 0, no N): g kept off 4 by 0.004; y1 = 4g, y3 = 0,
//       y4 = -2, y5 = 0, D = |y1| + 4 + y2
//   plasma (g < 0 or N): E = -(g - N*c)/c*3182.6... (squared plasma
//       frequency less g*w^2), O = B^2*3.09344765994892e22 (squared
//       cyclotron frequency), F = O + E;
//       y1 = -(dT^2*E^2/F), y3 = 8*dT^2*O*E/((dT^2*F + 4)*F) (0 when
//       negligible), y4 = 2*(4 - dT^2*F)/(dT^2*F + 4), y5 = y4*y3/4,
//       D = |y1| + 4 + y2 + y3/2
//   y0 = 2/D.
// H-mode (g only; e = ((DELTA*FREQ*2*pi)/c0)^2/2): g < 0 gives y0 = g*e,
//   else g kept off 4 by 0.004 and y0 = 4g; y1 = 2/(|y0| + 4).

#include <atomic>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"

namespace kor::core {

class CalculationHost;

inline constexpr double kPlasmaConstant = 3182.6071277994392;      // e^2/(eps0*m_e)
inline constexpr double kCyclotronConstant = 3.09344765994892e22;  // (e/m_e)^2
inline constexpr double kEpsilon0 = 8.854187817e-12;
inline constexpr double kSpeedOfLight = 299792458.0;

struct AdmittanceSetup {
  double freqHz = 0.0;
  double dT = 0.0;
  double dDelta = 0.0;
  int blockCount = 0;  // the step's blocks; none is an error
};

// One X-mode medium: sums = {g, N, Y, S, B}; c as above.
SNodeAdmittance ConvertMediumX(const std::array<double, 5>& sums, double dT, double c);
// The H-mode's scale e of a negative addition, as above.
double HModeNegativeScale(double deltaM, double freqHz);
// One H-mode medium: g and e as above.
SNodeAdmittanceH ConvertMediumH(double g, double e);

// Converts the medium of the whole grid. Returns true when every node has
// its admittances. Returns false with the error set on a failed check, and
// false without an error when running was cleared (the grid then stays
// unconverted). Warnings (plasma and dielectric in one node, B without a
// plasma) go to messages.Warning and do not fail the step.
bool SetNodeAdmittance(NodeMedium<XModeTraits>& medium, const AdmittanceSetup& setup,
                       const std::atomic<int>& running, CalculationHost& messages,
                       CKorLibError& error);
bool SetNodeAdmittance(NodeMedium<HModeTraits>& medium, const AdmittanceSetup& setup,
                       const std::atomic<int>& running, CalculationHost& messages,
                       CKorLibError& error);

}  // namespace kor::core
