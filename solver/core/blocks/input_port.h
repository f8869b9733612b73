#pragma once
// Input ports (INPUT_X, INPUT_Y blocks, type codes 102 .. 105): a straight
// line of nodes across the structure, one node wide, through which the
// incident wave enters and the returning wave leaves the grid.
//
//   type  side            nodes along       wave enters towards  behind
//   102   left  (X_MIN)   a column, up      p+1                  p-1
//   103   right (X_MAX)   a column, up      p-1                  p+1
//   104   top   (Y_MAX)   a row, rightwards p-nX                 p+nX
//   105   bottom (Y_MIN)  a row, rightwards p+nX                 p-nX
//
// A port whose material is "MAGNETIC" has magnetic walls at its ends: a
// uniform field across it and the plane-wave admittance. Any other port
// has conducting ends: a half-sine field, the admittance of that mode
// (with a cut-off) and end nodes that stay at 0.
//
// Medium term W of the W text v: v < 0: v * (2*pi*f*d/c)^2 / 2; v >= 0:
// 4*v with v kept 0.004 away from 4. Weights carry unit power:
// Y * d^2 * sum(w_i^2) = 1, w_i = sin(pi*i/(n-1)) * normaliser (conducting
// ends) or the normaliser itself (MAGNETIC).
//
// BuildInputPort is the whole set-up of one port block: node row, grid
// check, W value, signal source, admittance, weights. It reports only
// through error and does nothing while it is set.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_entry.h"
#include "foundation/sections/indan_param.h"
#include "solver/core/blocks/port_excitation.h"

namespace kor::core {

class CalculationHost;

struct InputPort {
  int blockNumber = 0;
  int typeCode = 0;  // 102 .. 105
  bool magnetic = false;
  std::vector<int64_t> nodes;   // grid indices in order along the port
  std::vector<double> weights;  // transverse weight of each node
  double portWidthM = 1.0;      // (n - 1) * DELTA
  double wValue = 0.0;          // W
  double admittance = 1.0;      // Y of the port mode
  double weightNormaliser = 1.0;
  double weightSquareSum = 0.0;  // sum of w_i^2, in node order
  int64_t frontOffset = 0;       // node in front of p: p + frontOffset
  int64_t alongOffset = 0;       // next node along the port
  // Nodes behind the port, set to 0 in every update; empty for a port on
  // its grid edge.
  std::vector<int64_t> behindNodes;
  PortExcitation excitation;
};

// Builds the port of a block of type 102 .. 105. taskFolder resolves
// relative signal-file names; a phase text that a file signal ignores is
// reported in status pane 0 of messages (when not null) and as a console
// line.
void BuildInputPort(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                    const std::string& taskFolder, InputPort& port, CKorLibError& error,
                    CalculationHost* messages = nullptr);

// W of the W text (empty text: 0); "In{%s}%s;" when it does not evaluate.
double EvalPortW(const std::string& wText, double freqHz, double deltaM, CKorLibError& error);

// Y of a conducting-ended port of widthM; "Frequency %lg is below cutoff of
// port (width %lg)" when the mode does not propagate.
double GetPortAdmittance(double w, double freqHz, double deltaM, double widthM,
                         CKorLibError& error);

// The weights and their normaliser from the nodes and the admittance.
void SetPortWeights(InputPort& port, double deltaM);

}  // namespace kor::core
