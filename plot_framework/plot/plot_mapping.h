#pragma once
// World values to logical coordinates of the plot and back. Every result is
// clamped into the plot (or the shown range) in double before it becomes an
// int: NaN goes to the lower bound, an infinity to the matching one.

#include "plot_framework/plot/plot_state.h"

namespace kor {

// v within [min(a, b), max(a, b)]; NaN gives that lower bound.
double ClampBetween(double v, double a, double b);

// v truncated towards zero into the range of int; NaN gives 0.
int TruncateToInt(double v);

int ToLogicalX(const PlotState& s, double x);
int ToLogicalY(const PlotState& s, double y);
double ToWorldX(const PlotState& s, int v);
double ToWorldY(const PlotState& s, int v);

}  // namespace kor
