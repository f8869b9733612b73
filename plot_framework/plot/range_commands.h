#pragma once
// The commands that change the shown ranges, as functions of a plot state.
// Each says what must follow: nothing, a new drawing of the same patterns,
// or a recomputation of the patterns over the new X range first. The view
// copies the ranges to the document and saves it after every command that
// did something.

#include "plot_framework/plot/plot_flavour.h"
#include "plot_framework/plot/plot_state.h"

namespace kor {

enum class RangeFollowUp { kNothing, kRescale, kRecompute };

// Both ranges halved (zoomIn) or doubled about their centres; both manual.
RangeFollowUp ZoomBoth(PlotState& state, bool zoomIn);
// One range halved or doubled about its centre; that range manual.
RangeFollowUp ZoomX(PlotState& state, bool zoomIn);
RangeFollowUp ZoomY(PlotState& state, bool zoomIn);
// One range moved by a tenth of its width (direction -1 or +1); manual.
RangeFollowUp ShiftX(PlotState& state, int direction);
RangeFollowUp ShiftY(PlotState& state, int direction);
// Home and End: only while X is manual, the flavour's new X range.
RangeFollowUp MoveXToEdge(PlotState& state, const PlotFlavour& flavour, bool toEnd);
// Automatic X inverted; turned on, X takes the flavour's full range.
RangeFollowUp ToggleAutoX(PlotState& state, const PlotFlavour& flavour);
RangeFollowUp ToggleAutoY(PlotState& state);
// Both ranges automatic, X the flavour's full range.
RangeFollowUp ResizeWindow(PlotState& state, const PlotFlavour& flavour);
// The plot fitted to a client area whose lower-right corner is (x, y) in
// logical units.
RangeFollowUp FitViewport(PlotState& state, int clientRight, int clientBottom);
// The rubber band ZoomBox applied: a side under a tenth of its range's width
// keeps that range (a narrow Y side turns automatic Y on); nothing when both
// are narrow.
RangeFollowUp ApplyRubberBand(PlotState& state);

}  // namespace kor
