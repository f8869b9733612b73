#pragma once
// The runners of the plot view's dialogs, one a dialog: each fills the
// dialog's record from the view and its list, runs the dialog and applies
// what OK leaves to the view and the list, saves the list and redraws.

#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/viewer/dialog_flavour.h"

namespace kor {

// Characteristics, then "Add" when it was pressed.
void RunCharacteristics(PlotView& view, const DialogFlavour& flavour);
// Viewport, then the command one of its buttons asked for.
void RunViewport(PlotView& view, const DialogFlavour& flavour);
// The graph styles of the list's slots.
void RunGraphStyles(PlotView& view, const DialogFlavour& flavour);
// The export of the list's signal files over the time window shown.
void RunToSMatrix(PlotView& view);

// The runner of dialog (Characteristics, Viewport, Graphics or To S-matrix
// when the flavour has it); any other command does nothing.
void RunPlotDialog(PlotView& view, PlotCommand dialog, const DialogFlavour& flavour);

}  // namespace kor
