#pragma once
// How one graph is drawn, and the 16 style slots that graph i takes its
// style from (slot i mod 16). Colours are 0x00BBGGRR values.

#include <algorithm>
#include <array>
#include <cstdint>

namespace kor {

using ColorRef = uint32_t;

struct MarkerPoint {
  int x = 0;
  int y = 0;
};

struct GraphStyle {
  ColorRef Color = 0;
  int PenStyle = 0;   // 0 solid .. 4 dash-dot-dot
  int PenWidth = 50;  // logical units of 0.01 mm; used with pen style 0 only
  std::array<MarkerPoint, 10> MarkerPoints{};  // relative to the point
  ColorRef MarkerColor = 255;
  int MarkerPenStyle = 0;
  int MarkerPenWidth = 10;
};

// Pen styles 0 to 4 exist; a number read from a list is clamped to them.
inline constexpr int kPenStyleCount = 5;
inline int ClampPenStyle(int penStyle) {
  return std::clamp(penStyle, 0, kPenStyleCount - 1);
}

constexpr int kStyleSlotCount = 16;
using StyleSlots = std::array<GraphStyle, kStyleSlotCount>;

// The document's default slots, every marker colour set to pointColor.
StyleSlots DefaultStyleSlots(ColorRef pointColor);

}  // namespace kor
