/*
 * Builds the document's 16 default style slots from a fixed table that gives each slot one line
 * colour and one marker outline. DefaultStyleSlots copies each slot's colour from the table and
 * gives every marker the one pointColor passed in. Each outline is padded to the style's ten
 * marker points by repeating its last listed corner.
 */
#include "plot_framework/lists/graph_style.h"

#include <cstddef>
#include <initializer_list>

namespace kor {

namespace {
// One table entry: the slot's line colour and the marker's corners in the order they are listed,
// relative to the point.
struct SlotDefault {
  ColorRef color;
  std::initializer_list<MarkerPoint> marker;
};

// Each marker lists its corners; the last listed point repeats up to ten.
const SlotDefault kSlotDefaults[kStyleSlotCount] = {
    {0xFF0000, {{-200, -200}, {-200, 200}, {200, 200}, {200, -200}, {-200, -200}}},
    {0x00FF00, {{-200, -200}, {200, 200}, {0, 0}, {-200, 200}, {200, -200}}},
    {0xFFFF00, {{-200, -200}, {0, 200}, {200, -200}, {-200, -200}}},
    {0xFF00FF, {{-200, 200}, {0, -200}, {200, 200}, {-200, 200}}},
    {0x00FFFF, {{-200, 0}, {0, 200}, {200, 0}, {0, -200}, {-200, 0}}},
    {0x800000, {{-200, 0}, {200, 0}, {0, 0}, {0, -200}, {0, 200}}},
    {0x008000, {{0, -200}, {-200, 0}, {200, 200}, {0, -200}}},
    {0x808000, {{0, -200}, {200, 0}, {-200, 200}, {0, -200}}},
    {0x001480, {{0, 200}, {-200, 0}, {200, -200}, {0, 200}}},
    {0x800080, {{0, 200}, {200, 0}, {-200, -200}, {0, 200}}},
    {0x008080, {{-200, -200}, {-200, 200}, {200, 0}, {-200, -200}}},
    {0x808080, {{200, -200}, {200, 200}, {-200, 0}, {200, -200}}},
    {0xC00000, {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}, {-100, -100}}},
    {0x00C000, {{-100, 0}, {0, 100}, {100, 0}, {0, -100}, {-100, 0}}},
    {0xC0C000, {{-100, -100}, {0, 100}, {100, -100}, {-100, -100}}},
    {0x00C0C0, {{0, 100}, {100, 0}, {-100, -100}, {0, 100}}},
};
}  // namespace

StyleSlots DefaultStyleSlots(ColorRef pointColor) {
  StyleSlots slots;
  for (int s = 0; s < kStyleSlotCount; ++s) {
    GraphStyle& style = slots[static_cast<size_t>(s)];
    style.Color = kSlotDefaults[s].color;
    // The marker colour comes from the caller for every slot; only the line colour is taken from
    // the table.
    style.MarkerColor = pointColor;
    // k counts the corners copied, so the padding loop starts where the listed outline ended.
    size_t k = 0;
    for (const MarkerPoint& p : kSlotDefaults[s].marker) style.MarkerPoints[k++] = p;
    // Example: slot 2 lists four corners, so k is 4 and entries 4 to 9 each copy entry k - 1, all
    // ending as (-200, -200).
    for (; k < style.MarkerPoints.size(); ++k) style.MarkerPoints[k] = style.MarkerPoints[k - 1];
  }
  return slots;
}

}  // namespace kor
