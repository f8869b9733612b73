#pragma once
// The topology file (".tt"): the step's block list as text and maps of the
// medium over the grid, read by the field viewer. Written to a temporary file
// and renamed, so a viewer never reads half a file.
//
// Layout: "#KOR_TopologyOutputFile FormVer2.0 2000" CR LF, the block-list
// text ("#BlockListBegin" .. "#BlockListEnd") CR LF, the seven grid lines
// nT, Time, Delta, Xmin, Ymin, nX, nY (CR LF between them, none after the
// last), then each map as nY rows of nX values like field rows (grid_rows.h).

#include <string>

#include "solver/core/results/grid_rows.h"
#include "solver/core/results/retry_clock.h"

namespace kor::core {

struct TopologyGridHeader {
  int stepNumber = 0;  // nT
  double time = 0.0;   // seconds
  double delta = 0.0;  // metres
  double xMin = 0.0;   // metres
  double yMin = 0.0;   // metres
  int nX = 0;
  int nY = 0;
};

// Everything before the first row of the first map.
std::string FormatTopologyHeader(const std::string& blockListText, const TopologyGridHeader& grid);

// Fills out[0..nX-1] with row iy of map m (0-based).
using TopologyMapSource = std::function<void(int map, int row, double* out)>;

// Writes the whole file with mapCount maps. False with errno set when it
// could not be created (retried only while the failure can pass) or a
// write failed; the old file then stays, and *failure (may be null) holds
// the reason: the system's text, or why the file at the name is refused.
bool WriteTopologyFile(const std::string& topologyPath, const std::string& blockListText,
                       const TopologyGridHeader& grid, int mapCount, const TopologyMapSource& maps,
                       const std::string& fieldFormat, RetryClock& clock = SystemRetryClock(),
                       std::string* failure = nullptr);

// The four X-mode maps (0 permittivity, 1 electron concentration, 2 loss,
// 3 magnetic field) of one row, from the admittances y0..y5 of its nodes
// (six doubles per node, node ix at admittanceRow[6*ix]), with
// w = FREQ*dT*2*pi. Requires: dT > 0.
void FillXModeTopologyRow(int map, const double* admittanceRow, int nX, double freqHz, double dtS,
                          double* out);

// The one H-mode map (relative permittivity) of one row, from the
// admittances y0, y1 of its nodes (node ix at admittanceRow[2*ix]): the
// addition y0/4 of a dielectric, y0/e of a negative medium, where e is the
// scale of SetNodeAdmittance. Requires: e > 0.
void FillHModeTopologyRow(const double* admittanceRow, int nX, double e, double* out);

// The X-mode topology file over the admittance array (six doubles per node,
// node n = ix + nX*iy at admittances[6*n]).
bool WriteXModeTopologyFile(const std::string& topologyPath, const std::string& blockListText,
                            const TopologyGridHeader& grid, const double* admittances,
                            double freqHz, double dtS, const std::string& fieldFormat,
                            RetryClock& clock = SystemRetryClock());

}  // namespace kor::core
