#include "solver/core/loop/phase_blocks.h"

#include <algorithm>

namespace kor::core {

int FittingBlockDepth(const std::vector<RowBand>& bands, int wanted) {
  if (bands.size() < 2) return std::max(wanted, 1);
  int lowest = bands.front().rowEnd - bands.front().rowBegin;
  for (const RowBand& b : bands) lowest = std::min(lowest, b.rowEnd - b.rowBegin);
  return std::clamp(lowest / 2, 1, std::max(wanted, 1));
}

RowRange TrapezoidRows(const std::vector<RowBand>& bands, int b, int j) {
  const RowBand& band = bands[static_cast<size_t>(b)];
  const bool first = b == 0;
  const bool last = static_cast<size_t>(b) + 1 == bands.size();
  return {first ? band.rowBegin : band.rowBegin + j, last ? band.rowEnd : band.rowEnd - j};
}

RowRange SeamRows(const std::vector<RowBand>& bands, int b, int j) {
  const int seam = bands[static_cast<size_t>(b)].rowEnd;
  return {seam - j, seam + j};
}

}  // namespace kor::core
