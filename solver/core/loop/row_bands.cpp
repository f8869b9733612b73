/*
 * Splits the interior rows 1 .. nY-2 into contiguous half-open bands and checks a split. For
 * example, nY 12 and bandCount 4 give heights 3, 3, 2, 2, so [1,4), [4,7), [7,9), [9,11).
 */
#include "solver/core/loop/row_bands.h"

#include <algorithm>

namespace kor::core {

std::vector<RowBand> SplitIntoRowBands(int nY, int bandCount) {
  std::vector<RowBand> bands;
  const int rows = nY - 2;
  if (rows <= 0) return bands;
  const int count = std::clamp(bandCount, 1, rows);
  const int base = rows / count;
  const int extra = rows % count;
  int row = 1;
  for (int i = 0; i < count; ++i) {
    const int height = base + (i < extra ? 1 : 0);
    bands.push_back(RowBand{row, row + height});
    row += height;
  }
  return bands;
}

bool CoversInteriorRowsOnce(const std::vector<RowBand>& bands, int nY) {
  int next = 1;
  for (const RowBand& b : bands) {
    if (b.rowBegin != next || b.rowEnd <= b.rowBegin) return false;
    next = b.rowEnd;
  }
  // Below three rows only an empty list passes.
  return nY < 3 ? bands.empty() : next == nY - 1;
}

}  // namespace kor::core
