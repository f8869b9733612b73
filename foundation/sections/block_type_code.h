#pragma once
// Type codes of the blocks of a step, shared by the task model, the solvers
// and the field viewer (they are also written into topology files).
// The block grammar gives every INPUT_X block kInputLeft and every INPUT_Y
// block kInputTop; placing the block in the link list moves it to the right
// or bottom side.

namespace kor {

enum BlockTypeCode : int {
  kBlockDielectric = 0,
  kBlockAbsorber = 100,
  kBlockMetal = 101,        // also the type of the empty end node of a list
  kBlockInputLeft = 102,    // INPUT_X at X_MIN
  kBlockInputRight = 103,   // INPUT_X at X_MAX
  kBlockInputTop = 104,     // INPUT_Y at Y_MAX
  kBlockInputBottom = 105,  // INPUT_Y at Y_MIN
  kBlockMagnetic = 107,
};

}  // namespace kor
