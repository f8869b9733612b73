#pragma once
// Small flavours of the framework's own for its tests, with made-up
// signatures and extensions: one list format with clamped numbers and a
// refused kind of data, one with keys of its own in front of the common
// block; the plot draws amplitudes over angles with half-turn X ranges.

#include <functional>
#include <memory>

#include "plot_framework/lists/graph_list_flavour.h"
#include "plot_framework/plot/plot_flavour.h"

namespace kor::test_support {

using MakeLoader = std::function<std::unique_ptr<FileGraphLoader>()>;

// "#ANGLELIST" lists (".agl") whose numbers are clamped: Input1 at least 1,
// Input2 1, Mod1 at most 1, Mod2 within 0..1; "sig" data is refused.
GraphListFlavour AngleListFlavour(MakeLoader makeLoader);

// "#KEYEDLIST" lists (".kyd") with an X unit's factor and name in front of the
// common block, no clamps and double braces refused.
GraphListFlavour KeyedListFlavour(MakeLoader makeLoader);

// Amplitudes over angles: X in radians (type 0) or degrees (1); Y type 0 is N·y, 1
// 20·log10(N·y), 3 20·log10(y), any other y; the full X range is one
// half-turn either side of 0 (in degrees for X type 1), Home starts at 0 and
// End ends at the half-turn.
PlotFlavour AnglePlotFlavour();

}  // namespace kor::test_support
