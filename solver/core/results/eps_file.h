#pragma once
// Permittivity distribution files (".eps"): the medium values of a block on a
// rectangular patch of grid nodes. A dielectric block whose eps text begins
// with a file name in square brackets writes one while it is built; FILE,
// FILE_N, FILE_B and FILE_Y blocks read one into their node list.
//
// Layout: eleven text lines, each ended by CR LF (title, "#TopologyPrimitiv "
// keyword, "#dDelta ", "#Xmin ", "#Ymin ", "#nX ", "#nY ", "#nPoint ",
// "#nAccuracy ", "#sNodeFormat NULL", "#sValueFormat NULL"), then nPoint
// records: the value (8-byte double, or 4-byte float with accuracy 4) and its
// running number k (int32), little-endian, no padding. Record k stands for
// the node (Xmin + (k mod nX)*DELTA, Ymin + (k div nX)*DELTA) relative to the
// block's link point.
//
// These functions know nothing of the block record: the block builder hands
// in its texts, box, evaluator and running flag, and stores what comes back.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/results/retry_clock.h"

namespace kor::core {

inline constexpr const char* kEpsFileTitle =
    "#ZalenVXH_planar_DistributionDielectricPermeability_File_V2.00 2000";
// Longest header line the reader accepts (without its line end).
inline constexpr size_t kEpsHeaderLineLimit = 30000;

// False once the calculation is to stop; null counts as running.
using RunningFlag = std::function<bool()>;

// Shows a text in status pane 0 or 1 of host (nothing when host is null).
inline void ShowEpsProgress(kor::core::CalculationHost* host, int pane, const std::string& text) {
  if (!host) return;
  pane == 0 ? host->StatusPane0(text) : host->StatusPane1(text);
}

// Splits a leading "[name]" off an eps text. Returns false and leaves the
// outputs untouched when the text does not begin with '['. With the closing
// bracket: fileName := the text between the brackets, expression := the rest.
// Without it: error := "missing ] or bad [ in expression {<text>} for block
// <n>" (then false). The caller completes the name (extension, task folder).
bool ParseEpsFileName(const std::string& epsText, int blockNumber, std::string& fileName,
                      std::string& expression, CKorLibError& error);

// The writing block and its box, relative to its link point (metres).
struct EpsWriteRequest {
  std::string path;     // the completed file name
  std::string keyword;  // block keyword with its trailing blank ("RECT_STAT ")
  int blockNumber = 0;
  double delta = 0.0;  // DELTA, metres
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  // The block's expression at (x, y) relative to the link point; may set error.
  std::function<double(double x, double y)> evaluate;
  RunningFlag running;
  kor::core::CalculationHost* host = nullptr;  // borrowed; null shows nothing
};

// Evaluates the expression over the box (edge rows and columns halved) and
// writes the file through a temporary file and rename. Nothing when error is
// set. A failure or a stop sets error and leaves any earlier file unchanged.
void WriteEpsFile(const EpsWriteRequest& request, CKorLibError& error,
                  RetryClock& clock = SystemRetryClock());

// The reading FILE block and the step's grid.
struct EpsReadRequest {
  std::string fileText;  // the block's file name text (named in messages)
  std::string folder;    // task folder, tried for relative names
  std::string keyword;   // "FILE ", "FILE_N ", "FILE_B " or "FILE_Y "
  // Only "RECT_STAT " files (a solver of permittivity alone): another
  // primitive gives "bad type {RECT_STAT } in diel.data file {..} for block n".
  bool permittivityFilesOnly = false;
  int blockNumber = 0;
  double delta = 0.0;  // DELTA, metres
  double gridXMin = 0.0, gridXMax = 0.0, gridYMin = 0.0, gridYMax = 0.0;
  double linkX = 0.0, linkY = 0.0;  // the block's link position
  // The grid node nearest to the absolute position (x, y).
  std::function<int64_t(double x, double y)> nearestNode;
  RunningFlag running;
  kor::core::CalculationHost* host = nullptr;  // borrowed; null shows nothing
};

// One node of a FILE block: the stored value and its grid node.
struct EpsNode {
  double weight = 0.0;
  int64_t node = -1;
};

struct EpsReadResult {
  // The block-list entry's box as the file gives it (set as read, so also
  // after a later failure).
  std::optional<double> xMin, xMax, yMin, yMax;
  // The records inside the grid, in record order.
  std::vector<EpsNode> nodes;
};

// Reads the file of a FILE block. Nothing when error is set; every failure
// sets error with the file's and the block's words and leaves nodes empty.
void ReadEpsFile(const EpsReadRequest& request, EpsReadResult& result, CKorLibError& error);

// Reads 4 little-endian bytes and stores them sign-extended; returns the
// number of complete items read (1 or 0), as fread does.
size_t ReadInt32(int64_t& destination, std::FILE* stream);

}  // namespace kor::core
