#pragma once
// Small flavours for the framework's tests. The list formats are those of
// the two graph viewers' lists, so that the tests' files read as real lists;
// the plot draws amplitudes over angles with half-turn X ranges.

#include <functional>
#include <memory>

#include "plot_framework/lists/graph_list_flavour.h"
#include "plot_framework/plot/plot_flavour.h"

namespace kor::test_support {

using MakeLoader = std::function<std::unique_ptr<FileGraphLoader>()>;

// "#KORGROTS" lists (".dop") whose numbers are clamped: Input1 at least 1,
// Input2 1, Mod1 at most 1, Mod2 within 0..1; "tos" data is refused.
GraphListFlavour AngleListFlavour(MakeLoader makeLoader);

// "#KORPLOT" lists (".soc") with an X unit's factor and name in front of the
// common block, no clamps and double braces refused.
GraphListFlavour KeyedListFlavour(MakeLoader makeLoader);

// Amplitudes over angles: X in radians (type 0) or degrees (1); Y type 0 is N·y, 1
// 20·log10(N·y), 3 20·log10(y), any other y; the full X range is one
// half-turn either side of 0 (in degrees for X type 1), Home starts at 0 and
// End ends at the half-turn.
PlotFlavour AnglePlotFlavour();

}  // namespace kor::test_support
