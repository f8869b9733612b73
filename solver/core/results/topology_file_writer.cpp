/*
 * Writes the topology file and computes its medium maps. WriteTopologyFile opens a temporary file
 * through OpenResultFileWithRetry, writes the text header, then writes each map as grid rows that
 * it pulls from a callback one row at a time. It then commits the file, or aborts it on any failed
 * write. The X-mode fill turns six admittances per node into four maps, and the H-mode fill turns
 * two per node into one. Every failure leaves a non-zero errno and, when asked, a failure text.
 */
#include "solver/core/results/topology_file_writer.h"

#include <cerrno>
#include <cmath>

#include "platform/c_locale.h"
#include "solver/core/results/result_file_create.h"

namespace kor::core {

namespace {

// The 2*pi in w. The tests take their frequency from the same digits, so that w comes out as
// exactly 1.
constexpr double kPi2 = 6.283185307178;
// The smallest normal double, used as a floor for q and v.
constexpr double kDblMin = 2.2250738585072014e-308;
// Equivalent electron concentration per sqrt(W*|y1|)/dT^2 (1/3182.6071277994392).
constexpr double kConcentrationScale = 0.00031420780506183094;
// Electron mass over charge: field B per sqrt(v).
constexpr double kFieldScale = 5.6856302601080675e-12;
constexpr int kAdmittancesPerNode = 6;

}  // namespace

// The nY line has no CR LF, because each map row that follows begins with its own line break.
std::string FormatTopologyHeader(const std::string& blockListText, const TopologyGridHeader& g) {
  std::string text = "#KOR_TopologyOutputFile FormVer2.0 2000\r\n";
  text += blockListText;
  text += "\r\n";
  text += platform::FormatC("#KORGROFLD_nT %d\r\n", g.stepNumber);
  text += platform::FormatC("#KORGROFLD_Time %lg\r\n", g.time);
  text += platform::FormatC("#KORGROFLD_Delta %lg\r\n", g.delta);
  text += platform::FormatC("#KORGROFLD_Xmin %lg\r\n", g.xMin);
  text += platform::FormatC("#KORGROFLD_Ymin %lg\r\n", g.yMin);
  text += platform::FormatC("#KORGROFLD_nX %d\r\n", g.nX);
  text += platform::FormatC("#KORGROFLD_nY %d", g.nY);
  return text;
}

bool WriteTopologyFile(const std::string& topologyPath, const std::string& blockListText,
                       const TopologyGridHeader& grid, int mapCount, const TopologyMapSource& maps,
                       const std::string& fieldFormat, RetryClock& clock, std::string* failure) {
  // Keeps errno, or uses EIO when the failure left it at zero, so a false result always comes with
  // a non-zero errno.
  platform::AtomicFileWriter writer;
  auto failed = [&] {
    const int saved = errno != 0 ? errno : EIO;
    if (failure) *failure = writer.FailureText(saved);
    errno = saved;
    return false;
  };
  // Cleared so a stale errno from an earlier call is not reported as this failure.
  errno = 0;
  if (!OpenResultFileWithRetry(writer, topologyPath, platform::files::kTopology,
                               kResultFileOpenAttempts, clock))
    return failed();
  std::string header = FormatTopologyHeader(blockListText, grid);
  bool ok = std::fwrite(header.data(), 1, header.size(), writer.file()) == header.size();
  for (int m = 0; m < mapCount && ok; ++m) {
    ok = WriteGridRows(writer.file(), grid.nX, grid.nY, fieldFormat,
                       [&](int row, double* out) { maps(m, row, out); });
  }
  if (!ok) {
    // Abort drops the temporary file, so the previous file at the path stays as it was.
    writer.Abort();
    return failed();
  }
  return writer.Commit() || failed();
}

// A negative y0 gives y0/e + 1, and any other value gives y0/4 + 1. For example, 8 gives 3, 0
// gives 1, and -0.25*e gives 0.75.
void FillHModeTopologyRow(const double* admittanceRow, int nX, double e, double* out) {
  for (int ix = 0; ix < nX; ++ix) {
    const double y0 = admittanceRow[2 * static_cast<size_t>(ix)];
    out[ix] = (y0 < 0 ? y0 / e : y0 * 0.25) + 1;
  }
}

void FillXModeTopologyRow(int map, const double* admittanceRow, int nX, double freqHz, double dtS,
                          double* out) {
  const double w = freqHz * dtS * kPi2;
  const double dt2 = dtS * dtS;
  for (int ix = 0; ix < nX; ++ix) {
    const double* y = admittanceRow + static_cast<size_t>(ix) * kAdmittancesPerNode;
    const double y1 = y[1];
    // The loss map copies y2 for every node, including plasma nodes.
    if (map == 2) {
      out[ix] = y[2];
      continue;
    }
    // A node with y1 >= 0 is a dielectric, with permittivity y1/4 + 1 and no concentration or
    // field.
    if (y1 >= 0) {
      out[ix] = map == 0 ? y1 * 0.25 + 1 : 0.0;
      continue;
    }
    if (map == 0) {
      out[ix] = y1 / (w * w) + 1;
      continue;
    }
    // y4 = -2 gives q = 0, which is raised to kDblMin so the division below stays finite. Worked
    // example: y4 = 0 gives q = 2 and W = 4, and with y1 = -1 and dT = 1 the root is 2.
    double q = y[4] + 2;
    if (std::fabs(q) < kDblMin) q = kDblMin;
    const double bigW = std::fabs((2 - y[4]) * 4 / q);
    const double root = std::sqrt(bigW * std::fabs(y1)) / dt2;
    if (map == 1) {
      out[ix] = root * kConcentrationScale;
    } else {
      double v = bigW / dt2 - root;
      // With y4 = 1.5 and y1 = -1000 the root exceeds W/dT^2. The negative v is floored so that
      // sqrt gets a positive argument.
      if (v < 0) v = kDblMin;
      out[ix] = std::sqrt(v) * kFieldScale;
    }
  }
}

bool WriteXModeTopologyFile(const std::string& topologyPath, const std::string& blockListText,
                            const TopologyGridHeader& grid, const double* admittances,
                            double freqHz, double dtS, const std::string& fieldFormat,
                            RetryClock& clock) {
  // Row iy starts at admittances[iy * nX * 6]. The product is taken in size_t so large grids do
  // not overflow int.
  const size_t rowDoubles = static_cast<size_t>(grid.nX) * kAdmittancesPerNode;
  return WriteTopologyFile(
      topologyPath, blockListText, grid, 4,
      [&](int map, int row, double* out) {
        FillXModeTopologyRow(map, admittances + static_cast<size_t>(row) * rowDoubles, grid.nX,
                             freqHz, dtS, out);
      },
      fieldFormat, clock);
}

}  // namespace kor::core
