/*
 * Lists KORLOBE's X and Y axis types as code and name, and maps a stored X to its plotted value.
 */
#include "graph_viewer/flavour/pattern_axis_types.h"

#include "foundation/numbers/truncated_pi.h"

namespace kor {

AxisTypeTable PatternXTypes() {
  return {{0, "Angle radian"}, {5, "Time sec"},  {4, "Time msec"},
          {3, "Time mksec"},   {2, "Time nsec"}, {1, "Angle degree"}};
}

AxisTypeTable PatternYTypes() {
  return {{0, "Pattern"}, {1, "Pattern dB"}, {4, "WSVR"},       {5, "L dB"},
          {2, "Pattern"}, {3, "Pattern dB"}, {6, "Delta Phase"}};
}

double PatternWorldX(int xType, double x, int index) {
  switch (xType) {
    case 0:
    // Radians and seconds are plotted as stored; the time types scale seconds, so code 4 plots
    // 0.002 s as 2 ms.
    case 5:
      return x;
    case 4:
      return x * 1e3;
    case 3:
      return x * 1e6;
    case 2:
      return x * 1e9;
    case 1:
      // The program's own truncated pi, as the patterns are computed with.
      return x * 180.0 / kPiTruncated;
    default:
      return index;
  }
}

}  // namespace kor
