#pragma once
// The side of the grid at which an input block stands, decided from its link
// position when it is placed.

#include "foundation/sections/indan_param.h"

namespace kor {

// For an INPUT_X block (type 102) placed at x0: 102 (left) or 103 (right);
// for an INPUT_Y block (type 104) placed at y0: 104 (top) or 105 (bottom).
// Within DELTA of an edge that edge decides (X_MIN, then X_MAX; Y_MIN, then
// Y_MAX); otherwise the half of the box, the middle going to the left or
// bottom. -1 when the position lies outside the box by more than DELTA.
// Any other type is returned unchanged.
int InputSideType(int type, double x0, double y0, const CKorVXH_IndanParam& param);

}  // namespace kor
