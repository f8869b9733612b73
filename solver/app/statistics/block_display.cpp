/*
 * Builds the block dialog's values for one block by reading raw values from the block record and
 * unit factors and names from the parameter record. Lengths are divided by the length factor. The
 * block's keyword decides which unit divides the second coordinate pair (length, angle or time)
 * and which four captions label the coordinates. Both records are only read.
 */
#include "solver/app/statistics/block_display.h"

#include <algorithm>
#include <cmath>

#include "platform/c_locale.h"

namespace kor::app {

namespace {

// A unit factor below 1e-38 in magnitude gives 0 instead of a division, so an unset factor shows
// zeros rather than infinities.
double InUnit(double value, double unit) {
  return std::fabs(unit) < 1e-38 ? 0.0 : value / unit;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

BlockDisplayValues SetBlockData(const CKorVXH_IndanParam* param, const CKorVXH_BlockList* block) {
  BlockDisplayValues v;
  if (!param || !block) return v;
  const double length = param->GetLongUnitFactor();
  v.lengthUnit = param->GetLongUnitName();
  v.number = block->GetBlockNumber();
  v.pointCount = block->GetPointCount();
  v.type = block->GetBlockType();
  v.keyword = block->GetKeyword();
  v.inputSignal = block->GetInputSignal();
  v.inputPhase = block->GetInputPhase();
  v.inputFrequency = block->GetInputW();
  v.material = block->GetMaterial();
  // Node count over 1048576, rounded to three decimals by adding 0.5 in thousandths and
  // truncating: 1572864 gives 1500 + 0.5, truncated to 1500, then 1.5.
  v.memoryMb = std::trunc(block->GetNodeCount() * 1000.0 / 1048576.0 + 0.5) / 1000;
  v.x0 = InUnit(block->GetX0(), length);
  v.y0 = InUnit(block->GetY0(), length);
  v.coordinates[0] = InUnit(block->GetXmin(), length);
  v.coordinates[1] = InUnit(block->GetXmax(), length);

  const std::string& k = v.keyword;
  // Only coordinates 2 and 3 and the captions are set here; 0 and 1 already hold the X range in
  // length units. A keyword that matches no branch leaves the captions empty and those two
  // coordinates at 0.
  auto set = [&](double unit, const char* c0, const char* c1, const char* c2, const char* c3) {
    v.coordinates[2] = InUnit(block->GetYmin(), unit);
    v.coordinates[3] = InUnit(block->GetYmax(), unit);
    v.captions = {c0, c1, c2, c3};
  };
  // The exact keywords end with a space. Other keywords starting with "RECT_" or "FILE" also take
  // the rectangle branch, and those starting with "CIRCLE_" take the angular one.
  const bool rectangle = k == "RECT_STAT " || k == "RECT_MOVE " || k == "FILE ";
  const bool circle = k == "CIRCLE_STAT " || k == "CIRCLE_MOVE ";
  if (rectangle || (!circle && (StartsWith(k, "RECT_") || StartsWith(k, "FILE")))) {
    set(length, "Xmin", "Xmax", "Ymin", "Ymax");
  } else if (circle || StartsWith(k, "CIRCLE_")) {
    set(param->GetAngleUnitFactor(), "Rmin", "Rmax", "FImin", "FImax");
  } else if (k == "INPUT_X ") {
    set(param->GetTimeUnitFactor(), "Ymin", "Ymax", "Tmin", "Tmax");
  } else if (k == "INPUT_Y ") {
    set(param->GetTimeUnitFactor(), "Xmin", "Xmax", "Tmin", "Tmax");
  }

  // At most kShownBlockPoints points are formatted. If either point array is null, all point
  // strings stay empty.
  const int shown = std::min(v.pointCount, kShownBlockPoints);
  const double* xs = block->GetPointsX();
  const double* ys = block->GetPointsY();
  for (int i = 0; xs && ys && i < shown; ++i) {
    v.pointX[i] = platform::FormatC("%lg", InUnit(xs[i], length));
    v.pointY[i] = platform::FormatC("%lg", InUnit(ys[i], length));
  }
  return v;
}

}  // namespace kor::app
