/*
 * Maps a pen style and width step to the radio buttons the line-style dialog checks, and back; a
 * non-solid pen is held at width button 0 both on opening and on each style click.
 */
#include "plot_framework/dialogs/logic/line_style.h"

namespace kor {

LineStyleChoice OpeningChoice(const LineStyle& style) {
  LineStyleChoice choice;
  choice.styleIndex = style.penStyle >= 1 && style.penStyle <= 4 ? style.penStyle : 0;
  // Width 3 gives button 2; width 7 gives kNoWidthButton, which no button shows.
  choice.widthIndex = style.width >= 1 && style.width <= 5 ? style.width - 1 : kNoWidthButton;
  if (choice.styleIndex != 0) choice.widthIndex = 0;
  return choice;
}

bool WideButtonsEnabled(const LineStyleChoice& choice) {
  return choice.styleIndex == 0;
}

void ChooseStyle(LineStyleChoice& choice, int styleIndex) {
  choice.styleIndex = styleIndex;
  if (styleIndex != 0) choice.widthIndex = 0;
}

LineStyle ChosenStyle(const LineStyleChoice& choice, ColorRef color) {
  LineStyle style;
  style.penStyle = choice.styleIndex >= 1 && choice.styleIndex <= 4 ? choice.styleIndex : 0;
  switch (choice.widthIndex) {
    case 0:
      style.width = 1;
      break;
    case 1:
      style.width = 2;
      break;
    case 3:
      style.width = 4;
      break;
    case 4:
      style.width = 5;
      break;
    // Button 2, kNoWidthButton and -1 all land here as width 3.
    default:
      style.width = 3;
      break;
  }
  style.color = color;
  return style;
}

}  // namespace kor
