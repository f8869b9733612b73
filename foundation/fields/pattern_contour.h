#pragma once
// The pattern contour: the rectangle (X1, X2, Y1, Y2, metres) on which the
// emitters of a directional-pattern file lie, and the frame of nodes three
// nodes thick around it that is all the pattern files need when the
// frequency-domain sums are kept for the frame only.

#include <cstdint>
#include <string>
#include <vector>

namespace kor {

// A contour coordinate nobody set; any value below kContourUnsetBelow
// counts as unset.
inline constexpr double kContourUnset = -3.4028234663852886e38;
inline constexpr double kContourUnsetBelow = -3.0625411197467597e38;
// Smallest frequency and grid step a pattern accepts.
inline constexpr double kPatternSmallestPositive = 1.1754943508222875e-38;

struct PatternContour {
  double x1 = kContourUnset;
  double x2 = kContourUnset;
  double y1 = kContourUnset;
  double y2 = kContourUnset;
};

// The grid the contour lies on: node (i, j) at (x0 + i·delta, y0 + j·delta).
struct PatternGrid {
  int nX = 0;
  int nY = 0;
  double delta = 0.0;
  double x0 = 0.0;
  double y0 = 0.0;
};

inline bool IsContourValueSet(double value) {
  return !(value < kContourUnsetBelow);
}

// Fills every unset coordinate with its default, 10 grid steps inside the
// grid: X1 = x0 + 10·delta, X2 = x0 + (nX − 10)·delta, likewise Y.
void ApplyDefaultPatternContour(PatternContour& contour, const PatternGrid& grid);

// Empty when a pattern may be written for this contour, grid and frequency;
// otherwise the error text of the first failed condition.
std::string CheckPatternContour(const PatternContour& contour, const PatternGrid& grid,
                                double frequencyHz);

// The node frame around the contour. Per frequency it stores
//   rows jMin..jMin+2 at cells w·(j − jMin) + (i − iMin),
//   rows jMax−2..jMax at cells w·(j − jMax + 5) + (i − iMin),
//   for each row between (r = j − jMin − 3): columns iMin..iMin+2 at
//   6w + 3r + (i − iMin) and columns iMax−2..iMax at 6w + 3n + 3r + (i − iMax + 2),
// with w the frame width and n the inner count; 6·(w + n) cells in all.
// A frame that lies outside the grid or is inverted (a contour wider than a
// small grid) has no cells at all.
struct BorderFrame {
  int iMin = 0;
  int iMax = -1;
  int jMin = 0;
  int jMax = -1;
  int width = 0;       // iMax − iMin + 1
  int innerCount = 0;  // jMax − jMin − 4, at least 0
  int64_t cellCount = 0;
  int nX = 0;
  // The frame walk (rows upwards; in each row the bottom or top band, or the
  // left then the right band) as cell and grid node (i + nX·j) pairs: the
  // accumulation walks this list instead of the frame geometry. Cells that
  // no node reaches (the layout keeps one spare row of side cells) are not
  // listed.
  struct Point {
    int64_t cell;
    int64_t node;
  };
  std::vector<Point> walk;

  // The cell of node (i, j), or -1 for a node without one.
  int64_t CellOf(int i, int j) const;
};

// The frame of a contour whose unset coordinates are taken as their defaults
// (the contour itself is not changed).
BorderFrame ComputeBorderFrame(const PatternContour& contour, const PatternGrid& grid);

}  // namespace kor
