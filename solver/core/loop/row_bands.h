#pragma once
// Row bands: the interior rows 1 .. nY-2 of the node pass split into
// contiguous bands of whole rows, one per pool thread. The split is fixed
// for a run; every interior row belongs to exactly one band.

#include <vector>

namespace kor::core {

struct RowBand {
  int rowBegin = 0;  // first row of the band
  int rowEnd = 0;    // one past the last row
};

// Splits rows 1 .. nY-2 into at most bandCount bands of nearly equal height
// (earlier bands take the extra rows). Fewer bands when there are fewer
// rows; none when nY < 3.
std::vector<RowBand> SplitIntoRowBands(int nY, int bandCount);

// True when the bands cover rows 1 .. nY-2 exactly once, in order.
bool CoversInteriorRowsOnce(const std::vector<RowBand>& bands, int nY);

}  // namespace kor::core
