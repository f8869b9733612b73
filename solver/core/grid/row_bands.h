#pragma once
// Row geometry of a grid: half-open ranges of rows or columns, regions of
// nodes, and the row bands of the node pass (the interior rows 1 .. nY-2
// split into contiguous bands of whole rows, one per pool thread; the split
// is fixed for a run, every interior row belongs to exactly one band).

#include <cstdint>
#include <vector>

namespace kor::core {

struct RowBand {
  int rowBegin = 0;  // first row of the band
  int rowEnd = 0;    // one past the last row
};

// Indices begin .. end-1 of rows or of columns; end <= begin: none.
struct IndexRange {
  int begin = 0;
  int end = 0;
};
using RowRange = IndexRange;
using ColumnRange = IndexRange;

// A rectangle of nodes: rows and columns (half-open, may reach past the grid).
struct NodeRegion {
  RowRange rows;
  ColumnRange columns;
};
constexpr IndexRange kAllIndices{-(1 << 30), 1 << 30};

// The rows of the given nodes (indices of a grid nX wide) and the rows
// beside them, merged into ranges in ascending order.
std::vector<RowRange> RowsAroundNodes(const int64_t* nodes, int64_t count, int nX);

// Regions holding the given nodes of a grid nX x nY and the nodes beside
// them: one box when the nodes lie in a narrow set of columns (a port or
// wall along a side), whole-width row ranges when they lie in few rows,
// else a box for the nodes near each side and row ranges for the others.
std::vector<NodeRegion> RegionsAroundNodes(const int64_t* nodes, int64_t count, int nX, int nY);

// Splits rows 1 .. nY-2 into at most bandCount bands of nearly equal height
// (earlier bands take the extra rows). Fewer bands when there are fewer
// rows; none when nY < 3.
std::vector<RowBand> SplitIntoRowBands(int nY, int bandCount);

// The rows of band b together with the edge rows: the first band also row
// 0, the last also row nY-1 (all rows when there is no band).
RowRange BandRowsWithEdges(const std::vector<RowBand>& bands, int b, int nY);

// True when the bands cover rows 1 .. nY-2 exactly once, in order.
bool CoversInteriorRowsOnce(const std::vector<RowBand>& bands, int nY);

}  // namespace kor::core
