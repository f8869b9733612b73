/*
 * Converts style slots between the document's pen widths and the dialog's width steps, and
 * supplies the dialog's own default set and one slot's line for the line-style dialog.
 */
#include "plot_framework/dialogs/logic/graph_styles.h"

namespace kor {

StyleSlots SlotsForDialog(const StyleSlots& document) {
  StyleSlots slots = document;
  // Integer division drops the remainder, so a width of 50 shows as step 3 and is stored back as
  // 45.
  for (GraphStyle& slot : slots) slot.PenWidth /= kWidthUnitsPerStep;
  return slots;
}

void StoreDialogSlots(const StyleSlots& dialog, StyleSlots& document) {
  document = dialog;
  for (GraphStyle& slot : document) slot.PenWidth *= kWidthUnitsPerStep;
}

StyleSlots DialogDefaultSlots() {
  StyleSlots slots = DefaultStyleSlots(0xFFFF00);
  for (GraphStyle& slot : slots) {
    slot.PenStyle = 0;
    slot.PenWidth = 3;
    slot.MarkerPenStyle = 0;
    slot.MarkerPenWidth = 10;
  }
  return slots;
}

LineStyle SlotLineStyle(const GraphStyle& slot) {
  return LineStyle{slot.PenStyle, slot.PenWidth, slot.Color};
}

void SetSlotLineStyle(const LineStyle& style, GraphStyle& slot) {
  slot.PenStyle = style.penStyle;
  slot.PenWidth = style.width;
  slot.Color = style.color;
}

}  // namespace kor
