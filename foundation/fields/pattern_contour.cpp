/*
 * Fills default pattern contour edges, checks a contour against the grid, and builds the
 * BorderFrame that maps the nodes around the contour to compact storage cells. The frame is the
 * contour's node rectangle, grown by one node on each side and clipped to the grid. Its three
 * bottom rows are bands 0–2 and its three top rows bands 3–5, each width cells long; after them
 * come three left cells and then three right cells per inner row. The walk lists (cell, node)
 * pairs for accumulation, and CellOf gives the same cell for a node.
 */
#include "foundation/fields/pattern_contour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/c_locale.h"

namespace kor {

namespace {

// int((coordinate − origin)/delta + 0.5) truncated towards zero, kept inside
// a range where the frame arithmetic cannot overflow; a value that is not a
// number maps to a node far outside every grid.
int64_t NearestNode(double coordinate, double origin, double delta) {
  // Example: coordinate 2.3, origin 0 and delta 0.5 give 4.6 + 0.5 = 5.1, node 5.
  double position = (coordinate - origin) / delta + 0.5;
  constexpr double kLimit = 1.0e9;
  if (std::isnan(position)) return -static_cast<int64_t>(kLimit);
  position = std::clamp(position, -kLimit, kLimit);
  return static_cast<int64_t>(position);
}

}  // namespace

void ApplyDefaultPatternContour(PatternContour& contour, const PatternGrid& grid) {
  // Unset edges go ten cells in from each side: with x0 0, delta 1 and nX 200, x1 becomes 10 and
  // x2 190, inside the 9-cell margins checked below.
  if (!IsContourValueSet(contour.x1)) contour.x1 = grid.x0 + 10 * grid.delta;
  if (!IsContourValueSet(contour.x2)) contour.x2 = grid.x0 + (grid.nX - 10) * grid.delta;
  if (!IsContourValueSet(contour.y1)) contour.y1 = grid.y0 + 10 * grid.delta;
  if (!IsContourValueSet(contour.y2)) contour.y2 = grid.y0 + (grid.nY - 10) * grid.delta;
}

std::string CheckPatternContour(const PatternContour& c, const PatternGrid& g, double frequencyHz) {
  const char* prefix = "Isn't correct data for make directional pattern data file: ";
  // The first failing check decides the message, and an empty string means the contour passed.
  if (c.x1 < g.x0 + 9 * g.delta) return std::string(prefix) + "dDirPatXmin < dXmin+9*delta ";
  if (c.x2 > g.x0 + g.nX * g.delta - 9 * g.delta)
    return std::string(prefix) + "dDirPatXmax > dXmax-9*delta ";
  if (c.y1 < g.y0 + 9 * g.delta) return std::string(prefix) + "dDirPatYmin < dYmin+9*delta ";
  if (c.y2 > g.y0 + g.nY * g.delta - 9 * g.delta)
    return std::string(prefix) + "dDirPatYmax > dYmax-9*delta ";
  if (frequencyHz < kPatternSmallestPositive)
    return prefix +
           platform::FormatC("Frequency (%lg) < %lg", frequencyHz, kPatternSmallestPositive);
  if (g.delta < kPatternSmallestPositive)
    return prefix + platform::FormatC("Delta (%lg) < %lg", g.delta, kPatternSmallestPositive);
  return {};
}

int64_t BorderFrame::CellOf(int i, int j) const {
  if (cellCount <= 0 || i < iMin || i > iMax || j < jMin || j > jMax) return -1;
  const int64_t w = width;
  // Example with iMin 9, jMin 9 and width 182: node (12, 10) is in bottom band 1, cell 182 + 3 =
  // 185.
  if (j <= jMin + 2) return w * (j - jMin) + (i - iMin);
  if (j >= jMax - 2) return w * (j - jMax + 5) + (i - iMin);
  const int64_t r = j - jMin - 3;
  if (i <= iMin + 2) return 6 * w + 3 * r + (i - iMin);
  if (i >= iMax - 2) return 6 * w + 3 * static_cast<int64_t>(innerCount) + 3 * r + (i - iMax + 2);
  return -1;
}

BorderFrame ComputeBorderFrame(const PatternContour& requested, const PatternGrid& grid) {
  PatternContour contour = requested;
  ApplyDefaultPatternContour(contour, grid);
  int64_t iMin = NearestNode(contour.x1, grid.x0, grid.delta) - 1;
  int64_t iMax = NearestNode(contour.x2, grid.x0, grid.delta) + 1;
  int64_t jMin = NearestNode(contour.y1, grid.y0, grid.delta) - 1;
  int64_t jMax = NearestNode(contour.y2, grid.y0, grid.delta) + 1;
  iMin = std::max<int64_t>(iMin, 0);
  jMin = std::max<int64_t>(jMin, 0);
  iMax = std::min<int64_t>(iMax, grid.nX - 1);
  jMax = std::min<int64_t>(jMax, grid.nY - 1);

  BorderFrame frame;
  frame.nX = grid.nX;
  // An empty frame keeps cellCount 0, so allocation gives no cells and CellOf returns -1 for every
  // node.
  if (iMax < iMin || jMax < jMin) return frame;  // no node of the grid is in the frame
  frame.iMin = static_cast<int>(iMin);
  frame.iMax = static_cast<int>(iMax);
  frame.jMin = static_cast<int>(jMin);
  frame.jMax = static_cast<int>(jMax);
  frame.width = static_cast<int>(iMax - iMin + 1);
  frame.innerCount = static_cast<int>(std::max<int64_t>(jMax - jMin - 4, 0));
  // Example: iMin 9, iMax 190, jMin 9 and jMax 90 give width 182, innerCount 77 and cellCount
  // 6·(182 + 77) = 1554.
  frame.cellCount = 6 * (static_cast<int64_t>(frame.width) + frame.innerCount);

  // Where a narrow frame makes bands overlap, a node is listed once per band
  // it belongs to, each time with that band's cell.
  const int64_t w = frame.width;
  const int64_t n = frame.innerCount;
  for (int64_t j = jMin; j <= jMax; ++j) {
    const int64_t rowStart = j * grid.nX;
    if (j <= jMin + 2 || j >= jMax - 2) {
      const int64_t band = j <= jMin + 2 ? j - jMin : j - jMax + 5;
      for (int64_t i = iMin; i <= iMax; ++i)
        frame.walk.push_back({w * band + (i - iMin), rowStart + i});
    } else {
      const int64_t r = j - jMin - 3;
      for (int64_t i = iMin; i <= iMin + 2 && i <= iMax; ++i)
        frame.walk.push_back({6 * w + 3 * r + (i - iMin), rowStart + i});
      for (int64_t i = std::max(iMax - 2, iMin); i <= iMax; ++i)
        frame.walk.push_back({6 * w + 3 * n + 3 * r + (i - iMax + 2), rowStart + i});
    }
  }
  return frame;
}

}  // namespace kor
