/*
 * Computes the row bands of the node pass and the rows or boxes a set of nodes touches, together
 * with its neighbours. SplitIntoRowBands forms the bands, BandRowsWithEdges widens one to the
 * grid's edge rows, and CoversInteriorRowsOnce checks a split. RegionsAroundNodes builds on
 * RowsAroundNodes for nodes spread across the grid.
 */
#include "solver/core/grid/row_bands.h"

#include <algorithm>

namespace kor::core {

std::vector<RowBand> SplitIntoRowBands(int nY, int bandCount) {
  std::vector<RowBand> bands;
  const int rows = nY - 2;
  if (rows <= 0) return bands;
  // Example: nY = 12, bandCount = 4 gives rows = 10, base = 2, extra = 2. The heights are 3, 3, 2,
  // 2, so the bands are [1,4), [4,7), [7,9) and [9,11).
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

RowRange BandRowsWithEdges(const std::vector<RowBand>& bands, int b, int nY) {
  if (bands.empty()) return RowRange{0, nY};
  const int last = static_cast<int>(bands.size()) - 1;
  return RowRange{b == 0 ? 0 : bands[b].rowBegin, b == last ? nY : bands[b].rowEnd};
}

std::vector<RowRange> RowsAroundNodes(const int64_t* nodes, int64_t count, int nX) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) rows.push_back(static_cast<int>(nodes[i] / nX));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<RowRange> ranges;
  for (int row : rows) {
    // A row joins the last range when its lower neighbour touches or overlaps it. Example: rows 5
    // and 7 give [4,8), then 6 <= 8 extends it to [4,9). Ranges are not clipped, so row 0 yields a
    // start of -1.
    if (!ranges.empty() && row - 1 <= ranges.back().end)
      ranges.back().end = row + 2;
    else
      ranges.push_back(RowRange{row - 1, row + 2});
  }
  return ranges;
}

namespace {

struct NodeBox {
  // rowMax = -1 marks a box with no node; Empty relies on it.
  int rowMin = 1 << 30, rowMax = -1, colMin = 1 << 30, colMax = -1;
  void Add(int row, int col) {
    rowMin = std::min(rowMin, row);
    rowMax = std::max(rowMax, row);
    colMin = std::min(colMin, col);
    colMax = std::max(colMax, col);
  }
  bool Empty() const { return rowMax < 0; }
  NodeRegion Around() const { return {{rowMin - 1, rowMax + 2}, {colMin - 1, colMax + 2}}; }
};

void AddRowRegions(const int64_t* nodes, int64_t count, int nX, std::vector<NodeRegion>& out) {
  for (const RowRange& r : RowsAroundNodes(nodes, count, nX)) out.push_back({r, kAllIndices});
}

}  // namespace

std::vector<NodeRegion> RegionsAroundNodes(const int64_t* nodes, int64_t count, int nX, int nY) {
  std::vector<NodeRegion> regions;
  if (count <= 0 || nX <= 0) return regions;
  NodeBox all;
  for (int64_t i = 0; i < count; ++i)
    all.Add(static_cast<int>(nodes[i] / nX), static_cast<int>(nodes[i] % nX));
  const int side = nX / 4;
  // All columns within a quarter of the width: one box suffices.
  if (all.colMax - all.colMin < side) {
    regions.push_back(all.Around());
    return regions;
  }
  if (all.rowMax - all.rowMin < nY / 4) {
    AddRowRegions(nodes, count, nX, regions);
    return regions;
  }
  NodeBox left, right;
  std::vector<int64_t> middle;
  // Nodes in the outer quarter on each side go into that side's box. The rest become whole-width
  // row ranges.
  for (int64_t i = 0; i < count; ++i) {
    const int col = static_cast<int>(nodes[i] % nX);
    if (col < side)
      left.Add(static_cast<int>(nodes[i] / nX), col);
    else if (col >= nX - side)
      right.Add(static_cast<int>(nodes[i] / nX), col);
    else
      middle.push_back(nodes[i]);
  }
  for (const NodeBox* box : {&left, &right})
    if (!box->Empty()) regions.push_back(box->Around());
  AddRowRegions(middle.data(), static_cast<int64_t>(middle.size()), nX, regions);
  return regions;
}

bool CoversInteriorRowsOnce(const std::vector<RowBand>& bands, int nY) {
  int next = 1;
  for (const RowBand& b : bands) {
    if (b.rowBegin != next || b.rowEnd <= b.rowBegin) return false;
    next = b.rowEnd;
  }
  // With nY < 3 there are no interior rows, so only an empty split is valid.
  return nY < 3 ? bands.empty() : next == nY - 1;
}

}  // namespace kor::core
