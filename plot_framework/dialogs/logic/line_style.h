#pragma once
// The line-style dialog's work (137, "Graphics parameters"): one graph
// style's pen style, width step and colour, shown as a style and a width
// radio group. Widths 2 to 5 exist for the solid pen only.

#include "plot_framework/lists/graph_style.h"

namespace kor {

struct LineStyle {
  int penStyle = 0;  // 0 solid .. 4 dash-dot-dot
  int width = 2;     // width step 1 to 5
  ColorRef color = 0xFFFF00;
};

// The checked buttons; -1 while none is chosen.
struct LineStyleChoice {
  int styleIndex = -1;  // Solid, Dash, Dot, DashDot, DashDotDot
  int widthIndex = -1;  // widths 1 to 5
};

inline constexpr int kLineStyleCount = 5;
inline constexpr int kWidthButtonCount = 5;
// A width index that no button shows.
inline constexpr int kNoWidthButton = 5;

// The buttons the dialog opens with: a pen style outside 1..4 shows Solid, a
// width outside 1..5 no width button, and a non-solid pen width 1.
LineStyleChoice OpeningChoice(const LineStyle& style);
// Width buttons 2 to 5 are enabled for the solid pen only.
bool WideButtonsEnabled(const LineStyleChoice& choice);
// A click on a style button: any pen but the solid one takes width 1.
void ChooseStyle(LineStyleChoice& choice, int styleIndex);
// OK: the pen style of the button (solid without one) and the width of the
// button, 3 for the middle button or none.
LineStyle ChosenStyle(const LineStyleChoice& choice, ColorRef color);

}  // namespace kor
