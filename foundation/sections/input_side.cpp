/*
 * Picks the edge code of an input block from where its link position lies in the box, and returns
 * every other block type unchanged.
 */
#include "foundation/sections/input_side.h"

#include <cmath>

#include "foundation/sections/block_type_code.h"

namespace kor {

namespace {

// lowSide/highSide for a position along one axis of the box.
int SideAlong(double position, double low, double high, double delta, int lowSide, int highSide) {
  const double middle = (low + high) / 2;
  // Edges are tested before halves. Example, a box 0 .. 10 mm with DELTA 1 mm: 0.5 mm gives
  // lowSide, 9.5 mm gives highSide, 3 mm and the middle 5 mm give lowSide, 6 mm gives highSide,
  // and -2 mm gives -1.
  if (std::fabs(low - position) <= delta) return lowSide;
  if (std::fabs(high - position) <= delta) return highSide;
  if (low <= position && position <= middle) return lowSide;
  if (middle <= position && position <= high) return highSide;
  return -1;
}

}  // namespace

int InputSideType(int type, double x0, double y0, const CKorVXH_IndanParam& param) {
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const double delta = param.GetDelta();
  if (type == kBlockInputLeft)
    return SideAlong(x0, xMin, xMax, delta, kBlockInputLeft, kBlockInputRight);
  // For INPUT_Y the low side passed is the bottom code, so a y near Y_MIN gives kBlockInputBottom
  // and a y near Y_MAX gives kBlockInputTop.
  if (type == kBlockInputTop)
    return SideAlong(y0, yMin, yMax, delta, kBlockInputBottom, kBlockInputTop);
  return type;
}

}  // namespace kor
