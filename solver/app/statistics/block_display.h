#pragma once
// What the block dialog shows of one block of a step, in the task's units.

#include <array>
#include <string>

#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"

namespace kor::app {

constexpr int kShownBlockPoints = 10;

struct BlockDisplayValues {
  int number = 0;
  int type = 0;
  int pointCount = 0;
  double memoryMb = 0;
  std::string keyword;
  std::string inputSignal, inputPhase, inputFrequency;
  std::string material;
  double x0 = 0, y0 = 0;
  std::array<std::string, kShownBlockPoints> pointX, pointY;
  // The four coordinates of the block and what they are ("Xmin", "Rmin", ..).
  std::array<std::string, 4> captions;
  std::array<double, 4> coordinates{};
  std::string lengthUnit;
};

// The fields for block (both borrowed; either null gives empty fields).
BlockDisplayValues SetBlockData(const CKorVXH_IndanParam* param, const CKorVXH_BlockList* block);

}  // namespace kor::app
