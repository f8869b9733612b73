// Loads of ABSORBER nodes from the medium they stand in.
//
// Dielectric or plain plasma (y3 = 0): the load is the plane-wave
// admittance of the node's medium term (wave_admittance.h): y1 in the
// X-mode, y0 in the H-mode.
// Magnetised plasma (y3 != 0): the node pass's recurrence for a plane wave
// of phase g per diagonal cell gives cos(k d) = C with
//   t = 4 - y1 + y3/2, A = 2/t, B = (y3*y4/4 - y1)/t - y4/2,
//   w = 1 - y3/t + y1*y4/t,
//   C = (cos(2g) + 2*B*cos(g) + w) / (2*A*cos(g) - 2*y4/t) - 1,
// and the load is sin(acos(C)) / sin(g).

#include <cmath>

#include "platform/c_locale.h"
#include "solver/core/blocks/absorber_block.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

// The plane-wave load of a node whose medium term is v; false (load kept)
// when no wave propagates there. A vacuum node keeps the vacuum load.
bool SetDielectricLoad(BoundaryNode& entry, double v, double freqHz, double deltaM) {
  if (v == 0) return true;
  const double q = PlaneWaveCosine(v, freqHz, deltaM);
  if (!(q >= -1 && q <= 1)) return false;
  entry.load = GetWaveAdmittance(v, freqHz, deltaM);
  return true;
}

}  // namespace

int64_t SetAbsorberLoads(std::vector<BoundaryNode>& nodes, const NodeMedium<XModeTraits>& medium,
                         double freqHz, double deltaM) {
  int64_t nonPropagating = 0;
  if (!medium.IsReady()) return 0;
  const double g = GridPhasePerCell(freqHz, deltaM);
  const int64_t nodeCount = medium.NodeCount();
  for (BoundaryNode& entry : nodes) {
    if (entry.node < 0 || entry.node >= nodeCount) continue;
    const double* y = medium.AdmittanceOf(entry.node).y;
    if (y[3] != 0) {
      const double t = 4 - y[1] + y[3] / 2;
      const double a = 2 / t;
      const double b = (y[3] * y[4] / 4 - y[1]) / t - y[4] / 2;
      const double w = 1 - y[3] / t + y[1] * y[4] / t;
      const double c =
          (std::cos(2 * g) + 2 * b * std::cos(g) + w) / (2 * a * std::cos(g) - 2 * y[4] / t) - 1;
      if (c >= -1 && c <= 1)
        entry.load = std::sin(std::acos(c)) / std::sin(g);
      else
        ++nonPropagating;
      continue;
    }
    if (!SetDielectricLoad(entry, y[1], freqHz, deltaM)) ++nonPropagating;
  }
  return nonPropagating;
}

int64_t SetAbsorberLoads(std::vector<BoundaryNode>& nodes, const NodeMedium<HModeTraits>& medium,
                         double freqHz, double deltaM) {
  int64_t nonPropagating = 0;
  if (!medium.IsReady()) return 0;
  const int64_t nodeCount = medium.NodeCount();
  for (BoundaryNode& entry : nodes) {
    if (entry.node < 0 || entry.node >= nodeCount) continue;
    if (!SetDielectricLoad(entry, medium.AdmittanceOf(entry.node).y[0], freqHz, deltaM))
      ++nonPropagating;
  }
  return nonPropagating;
}

std::string NonPropagatingAbsorberWarning(double count) {
  return platform::FormatC(
      "WARNING: %.0f absorber nodes are in a medium where the wave does not propagate on this "
      "grid (a dense plasma eps < 0 or k*Delta too large) - they keep the load of the vacuum; "
      "the absorber does not absorb there, move it out of such a medium",
      count);
}

}  // namespace kor::core
