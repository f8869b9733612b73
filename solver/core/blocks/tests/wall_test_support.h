#pragma once
// Shared set-up of the wall and port tests: a parameter record for a grid in
// millimetres (its own evaluation context) and a map of node codes for
// comparing with tables drawn by hand.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_entry.h"
#include "foundation/sections/indan_param.h"
#include "solver/core/blocks/absorber_block.h"

using namespace kor;
using namespace kor::core;

namespace kor::core::testing {

// Grid X 0..xMax, Y 0..yMax (mm, as written; the grid gets one more cell),
// DELTA 1 mm, FREQ in GHz, TIME 0..10 ns.
class MillimetreGrid {
 public:
  MillimetreGrid(int xMax, int yMax, double freqGHz = 10) {
    const std::string lines[] = {"TIME_UNIT ns;",
                                 "X_MIN 0;",
                                 "X_MAX " + std::to_string(xMax) + ";",
                                 "Y_MIN 0;",
                                 "Y_MAX " + std::to_string(yMax) + ";",
                                 "DELTA 1;",
                                 "TIME 0; 10;",
                                 "FREQ " + std::to_string(freqGHz) + ";"};
    param.ClearSeenMask();
    for (const auto& line : lines) param.ParseLine(line, error);
    param.Validate(error);
  }
  int64_t Node(int column, int row) const {
    return column + static_cast<int64_t>(param.GetNX()) * row;
  }

  ScopedExpressionContext context;
  CKorVXH_IndanParam param;
  CKorLibError error;
};

// Block entry in mm (converted to metres) at link position (0, 0).
inline BlockEntry MmEntry(int number, int type, double a, double b, double c, double d) {
  BlockEntry e;
  e.number = number;
  e.type = type;
  e.coord[0] = a * 1e-3;
  e.coord[1] = b * 1e-3;
  e.coord[2] = c * 1e-3;
  e.coord[3] = d * 1e-3;
  return e;
}

// Codes as rows of text, top row first, over columns c0..c1 and rows
// r1 down to r0; "." where no node of the list lies.
inline std::vector<std::string> CodeMap(const std::vector<BoundaryNode>& nodes, int nX, int c0,
                                        int c1, int r0, int r1) {
  std::map<int64_t, int> codes;
  for (const auto& n : nodes) codes[n.node] = n.code;
  std::vector<std::string> rows;
  for (int r = r1; r >= r0; --r) {
    std::string row;
    for (int c = c0; c <= c1; ++c) {
      auto it = codes.find(c + static_cast<int64_t>(nX) * r);
      if (!row.empty()) row += ' ';
      row += it == codes.end() ? " ." : (it->second < 10 ? " " : "") + std::to_string(it->second);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kor::core::testing
