/*
 * Builds the input port of a block as a row of grid nodes along one edge of the grid, with its
 * excitation settings, admittance and per-node weights. BuildInputPort runs the steps in a fixed
 * order: PlaceNodes, EvalPortW, the optional signal file, the admittance, CheckPortNodes and then
 * SetPortWeights. All of them report through the shared CKorLibError, and each later step checks
 * it and stops. SetPortWeights comes last because it divides by the admittance. The offsets that
 * BuildInputPort stores let other code step along the port row (alongOffset) and into the grid
 * (frontOffset).
 */
#include "solver/core/blocks/input_port.h"

#include <algorithm>
#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_type_code.h"
#include "platform/c_locale.h"
#include "solver/core/blocks/block_build_start.h"
#include "solver/core/grid/cell_position.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/node_admittance.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

using platform::FormatC;

// Left and right ports lie along a column of the grid, so their nodes step in y.
bool IsColumnPort(int type) {
  return type == kBlockInputLeft || type == kBlockInputRight;
}

// The node row: from the low edge (no closer than two cells to the grid's
// edge) to the high edge, on the grid line nearest to the link position.
void PlaceNodes(const BlockEntry& entry, const CKorVXH_IndanParam& param, InputPort& port,
                CKorLibError& error) {
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const double d = param.GetDelta();
  const bool column = IsColumnPort(port.typeCode);
  const double lowGrid = column ? yMin : xMin, highGrid = column ? yMax : xMax;
  const double link = column ? entry.y0 : entry.x0;
  const char* axis = column ? "Y" : "X";
  const int block = port.blockNumber;
  // coord[0] and coord[1] are offsets from the link position. Both ends are clamped to stay two
  // cells inside the grid.
  const double start = std::max(lowGrid + 2 * d, entry.coord[0] + link);
  const double end = std::min(highGrid - 2 * d, entry.coord[1] + link);
  int i0 = 0, i1 = 0;
  // Adding 0.5 before truncating picks the nearest cell. For example, with lowGrid 0, d 0.001 and
  // start 0.0034, the value 3.9 gives i0 = 3.
  if (!TruncateCellPosition((start - lowGrid) / d + 0.5, i0)) {
    error.SetErrorString(FormatC("Very big %smin for block %d", axis, block));
    return;
  }
  if (!TruncateCellPosition((end - lowGrid) / d + 0.5, i1)) {
    error.SetErrorString(FormatC("Very big %smax for block %d", axis, block));
    return;
  }
  port.portWidthM = (i1 - i0) * d;
  // coord[2] and coord[3] are the excitation's start and end times.
  port.excitation.tMinS = entry.coord[2];
  port.excitation.tMaxS = entry.coord[3];
  if (i1 < i0) {
    error.SetErrorString(FormatC("%smax < %smin for block %d", axis, axis, block));
    return;
  }
  // For example, i0 = 3 and i1 = 10 give 8 nodes. Positions step by d from start, and NearestNode
  // snaps each one to the grid.
  const int64_t n = static_cast<int64_t>(i1) - i0 + 1;
  port.nodes.clear();
  port.nodes.reserve(static_cast<size_t>(n));
  double position = start;
  for (int64_t i = 0; i < n; ++i) {
    port.nodes.push_back(column ? param.NearestNode(entry.x0, position)
                                : param.NearestNode(position, entry.y0));
    position += d;
  }
}

// Every node and its neighbour in front (and behind, off the grid edge) in
// the grid, and the wave entering from the same row of the grid.
void CheckPortNodes(InputPort& port, const CKorVXH_IndanParam& param, CKorLibError& error) {
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const int nX = param.GetNX(), nY = param.GetNY();
  const int64_t count = static_cast<int64_t>(nX) * nY;
  // h is just under one cell, so a node on the edge line still counts as on the edge despite
  // rounding.
  const double h = 0.99999 * param.GetDelta();
  const int type = port.typeCode;
  port.behindNodes.clear();
  for (int64_t n : port.nodes) {
    bool ok = n >= 0 && n < count;
    bool offEdge = false;
    int64_t behind = 0;
    if (ok) {
      const double x = param.NodeX(n), y = param.NodeY(n);
      switch (type) {
        // A left port's front neighbour is n + 1. A node that is not on the grid's low x edge also
        // needs the node behind it, n - 1.
        case kBlockInputLeft:
          offEdge = x > xMin + h;
          ok = n + 1 < count && !(offEdge && n - 1 < 0);
          behind = n - 1;
          break;
        case kBlockInputRight:
          offEdge = x < xMax - h;
          ok = n - 1 >= 0 && !(offEdge && n + 1 >= count);
          behind = n + 1;
          break;
        case kBlockInputTop:
          offEdge = y < yMax - h;
          ok = n - nX >= 0 && !(offEdge && n + nX >= count);
          behind = n + nX;
          break;
        default:
          offEdge = y > yMin + h;
          ok = n + nX < count && !(offEdge && n - nX < 0);
          behind = n - nX;
          break;
      }
    }
    // Row and column are worked out before the check because both messages below use them.
    const double row = static_cast<double>(n / nX), column = static_cast<double>(n % nX);
    if (!ok) {
      error.SetErrorString(
          FormatC("Block %d: node %.0f (row %.0f, column %.0f) or its neighbour is outside the "
                  "grid %d x %d",
                  port.blockNumber, static_cast<double>(n), row, column, nX, nY));
      return;
    }
    // A column port whose front neighbour lies in the next or previous row
    // would feed the wave through the opposite edge of the grid.
    const int64_t c = n % nX;
    // For example, with nX = 10, a left-port node in column 9 has n + 1 in column 0 of the next
    // row.
    if ((type == kBlockInputLeft && c == nX - 1) || (type == kBlockInputRight && c == 0)) {
      error.SetErrorString(
          FormatC("Block %d: node %.0f (row %.0f, column %.0f) lies on the wrong edge of the grid "
                  "%d x %d for this input: its wave would enter from the neighbouring row",
                  port.blockNumber, static_cast<double>(n), row, column, nX, nY));
      return;
    }
    // Only nodes off the grid edge get a behind node.
    if (offEdge) port.behindNodes.push_back(behind);
  }
}

}  // namespace

double EvalPortW(const std::string& wText, double freqHz, double deltaM, CKorLibError& error) {
  if (error.IsError() || wText.empty()) return 0.0;
  // The evaluator edits its buffer in place, so it works on a terminated copy.
  std::vector<char> copy(wText.begin(), wText.end());
  copy.push_back('\0');
  double v = 0.0;
  const int code = EvaluateExpression(copy.data(), &v);
  if (code != 0) {
    error.SetErrorString(FormatC("In{%s}%s;", wText.c_str(), ExpressionErrorText(code)));
    return 0.0;
  }
  // A negative v is scaled by half the square of 2*pi*f*d/c. For example, f = 1e9 Hz and d = 0.003
  // m give a scale of about 0.00197.
  if (v < 0) {
    double e = freqHz * deltaM * 2 * kPiTruncated / kSpeedOfLight;
    e = e * e * 0.5;
    return v * e;
  }
  // Values within 0.004 of 4 are moved to 3.996 or 4.004; exactly 4 becomes 4.004, so 4 returns
  // 16.016.
  if (std::fabs(v - 4) < 0.004) v = v < 4 ? 3.996 : 4.004;
  return 4 * v;
}

double GetPortAdmittance(double w, double freqHz, double deltaM, double widthM,
                         CKorLibError& error) {
  const double x = PortModeCosine(w, freqHz, deltaM, widthM);
  // A cosine outside -1..1 means the port mode does not propagate. The error is set, and 1.0 is
  // returned so the caller still gets a finite value.
  if (x < -1 || x > 1) {
    error.SetErrorString(
        FormatC("Frequency %lg is below cutoff of port (width %lg)", freqHz, widthM));
    return 1.0;
  }
  // sin(acos(x)) equals sqrt(1 - x*x). The result is divided by the sine of the grid's phase per
  // cell.
  return std::sin(std::acos(x)) / std::sin(GridPhasePerCell(freqHz, deltaM));
}

void SetPortWeights(InputPort& port, double deltaM) {
  const size_t n = port.nodes.size();
  port.weights.assign(n, 0.0);
  port.weightSquareSum = 0.0;
  if (n == 0) return;
  const double d = deltaM, y = port.admittance;
  // Magnetic ports get uniform weights. Others get a half-sine across the port, near zero at both
  // ends; for example, 3 nodes give about 0, 1 and 0.
  if (port.magnetic) {
    const double s = static_cast<double>(n);
    // The normaliser makes y * d * d * (sum of weights squared) equal 1, in both branches.
    port.weightNormaliser = std::sqrt(1 / (y * s * d * d));
    std::fill(port.weights.begin(), port.weights.end(), port.weightNormaliser);
  } else {
    const double last = static_cast<double>(n) - 1;
    double s = 0.0;
    for (size_t i = 0; i < n; ++i) {
      const double shape = std::sin(kPiTruncated * static_cast<double>(i) / last);
      s += shape * shape;
    }
    port.weightNormaliser = std::sqrt(1 / (y * s * d * d));
    for (size_t i = 0; i < n; ++i)
      port.weights[i] =
          std::sin(kPiTruncated * static_cast<double>(i) / last) * port.weightNormaliser;
  }
  // weightSquareSum therefore comes out as about 1 / (y * d * d).
  for (double w : port.weights) port.weightSquareSum += w * w;
}

void BuildInputPort(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                    const std::string& taskFolder, InputPort& port, CKorLibError& error,
                    CalculationHost* messages) {
  if (!StartBlockBuild(entry, error)) return;
  // The port is reset, so no field from an earlier build survives.
  port = InputPort{};
  port.blockNumber = entry->number;
  port.typeCode = entry->type;
  port.magnetic = entry->material == "MAGNETIC";
  const int nX = param.GetNX();
  const bool column = IsColumnPort(port.typeCode);
  // alongOffset steps to the next node of the port: one row (nX) for column ports, one node
  // otherwise. frontOffset steps into the grid.
  port.alongOffset = column ? nX : 1;
  switch (port.typeCode) {
    case kBlockInputLeft:
      port.frontOffset = 1;
      break;
    case kBlockInputRight:
      port.frontOffset = -1;
      break;
    case kBlockInputTop:
      port.frontOffset = -static_cast<int64_t>(nX);
      break;
    default:
      port.frontOffset = nX;
      break;
  }
  PortExcitation& ex = port.excitation;
  ex.signalText = entry->signal;
  ex.phaseText = entry->phase;
  ex.freqHz = param.GetFreq();
  ex.timeUnitFactor = param.GetTimeUnitFactor();
  ex.freqUnitFactor = param.GetFreqUnitFactor();
  ex.angleUnitFactor = param.GetAngleUnitFactor();

  const double d = param.GetDelta(), f = param.GetFreq();
  PlaceNodes(*entry, param, port, error);
  port.wValue = EvalPortW(entry->w, f, d, error);
  if (PortSignalFilePath(ex.signalText, taskFolder, port.blockNumber, ex.samples.path, error)) {
    ReadPortSignalFile(ex.samples, port.blockNumber, error);
    // fromFile is set only when the file was read without error.
    ex.fromFile = !error.IsError();
    if (ex.fromFile && messages) {
      const std::string warning =
          PortSignalPhaseWarning(port.blockNumber, ex.phaseText, ex.samples.path);
      // Only a notice: it is no closing message of the run.
      if (!warning.empty()) {
        messages->StatusPane0(warning);
        messages->ConsoleLine(warning);
      }
    }
  }
  if (error.IsError()) return;
  if (port.magnetic) {
    // The plane wave must propagate as well: a NaN admittance would spread
    // through the whole grid.
    const double q = PlaneWaveCosine(port.wValue, f, d);
    if (q < -1 || q > 1) {
      error.SetErrorString(
          FormatC("Frequency %lg is below cutoff of port (width %lg)", f, port.portWidthM));
      return;
    }
    port.admittance = GetWaveAdmittance(port.wValue, f, d);
  } else {
    port.admittance = GetPortAdmittance(port.wValue, f, d, port.portWidthM, error);
  }
  if (error.IsError()) return;
  // The node check is skipped when PlaceNodes left the port empty.
  if (!port.nodes.empty()) CheckPortNodes(port, param, error);
  if (error.IsError()) return;
  if (messages) messages->StatusPane1(FormatC("Inp:%d", port.blockNumber));
  // Weights are set last because they depend on the admittance and the node count.
  SetPortWeights(port, d);
}

}  // namespace kor::core
