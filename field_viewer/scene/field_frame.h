#pragma once
// What the scene building takes from a field document: the frame's grid,
// its step and its length unit. Tests fill it by hand.

#include <string>

namespace kor {

class COrnavuDoc;

struct FieldFrame {
  int nX = 0;
  int nY = 0;
  double delta = 0.0;              // metres
  double xMin = 0.0, yMin = 0.0;   // place of column 0 and row 0, metres
  const double* values = nullptr;  // nX·nY, X fastest; null without data
  double longUnitScale = 1.0;      // metres per length unit
  std::string longUnitName;
};

// Borrows the document's grid: valid while the document keeps its frame.
FieldFrame FrameOf(const COrnavuDoc& doc);

}  // namespace kor
