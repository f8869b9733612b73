#pragma once
// KORLOBE's axis types: angles and times along X, pattern forms along Y.

#include "plot_framework/plot/axis_types.h"

namespace kor {

AxisTypeTable PatternXTypes();
AxisTypeTable PatternYTypes();

// World X of a stored X by the X type of PatternXTypes; any other code
// plots the point index.
double PatternWorldX(int xType, double x, int index);

}  // namespace kor
