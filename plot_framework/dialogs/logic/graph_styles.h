#pragma once
// The graph-style dialog's work (107, "Graphics parameters"): the 16 style
// slots of a list, with widths counted in steps of 15 logical units while
// the dialog holds them.

#include "plot_framework/dialogs/logic/line_style.h"
#include "plot_framework/lists/graph_style.h"

namespace kor {

inline constexpr int kWidthUnitsPerStep = 15;

// The document's slots as the dialog holds them: widths / 15 (toward zero).
StyleSlots SlotsForDialog(const StyleSlots& document);
// The dialog's slots back: widths x 15, everything else as the dialog has it.
void StoreDialogSlots(const StyleSlots& dialog, StyleSlots& document);
// The dialog's own "Default" set: the document's default colours and markers,
// solid pens of step 3 (45 units), marker colour 0xFFFF00, pen style 0 and
// width 10 for the markers.
StyleSlots DialogDefaultSlots();

// A slot's line as the line-style dialog edits it, and back.
LineStyle SlotLineStyle(const GraphStyle& slot);
void SetSlotLineStyle(const LineStyle& style, GraphStyle& slot);

}  // namespace kor
