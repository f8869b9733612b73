#pragma once
// BlockEntry: what one BLOCK of a step's "#TOPOLOGY" section says, as plain
// data. Lengths are metres, angles radians and times seconds; rectangle and
// circle coordinates, polygon points and input edges are relative to the
// link position (x0, y0).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/sections/block_form.h"
#include "foundation/sections/block_type_code.h"

namespace kor {

constexpr int kBlockParamTextCount = 9;

struct BlockEntry {
  // Memory use of the built block in bytes (set by the block builder).
  int32_t memoryUse = 0;
  // Polygon points; both arrays have the same length.
  std::vector<double> pointsX;
  std::vector<double> pointsY;
  double x0 = 0.0;
  double y0 = 0.0;
  // First to fourth coordinate: Xmin, Xmax, Ymin, Ymax of rectangles;
  // Rmin, Rmax, FImin, FImax of circles; the low and high edge, Tmin and
  // Tmax of inputs.
  double coord[4] = {0.0, 0.0, 0.0, 0.0};
  // 0 empty node, -n parsed but not yet linked, +n linked.
  int32_t number = 0;
  int32_t type = kBlockMetal;
  // The whole block text until it is parsed, then the keyword with its
  // trailing blank ("RECT_STAT ").
  std::string keyword;
  // The keyword's shape, motion and medium kind (set with the keyword).
  BlockForm form;
  std::string material;
  std::string paramTexts[kBlockParamTextCount];  // optional texts 1 to 9
  std::string signal;
  std::string phase;
  std::string w;

  int32_t PointCount() const { return static_cast<int32_t>(pointsX.size()); }
};

}  // namespace kor
