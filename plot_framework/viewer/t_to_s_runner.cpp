/*
 * Starts the S-matrix export from the current view and picks the runner for a plot command. The
 * export's time factor, limits and unit come from converting the shown X type and range with
 * TimeWindowForXType. The record's other fields come from the document.
 */
#include "plot_framework/dialogs/t_to_s_dialog.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

void RunToSMatrix(PlotView& view) {
  TtoSRecord record = TtoSRecordFromDocument(view.document());
  // The window is the one shown, automatic or not.
  const PlotState& s = view.state();
  const TimeWindow window = TimeWindowForXType(s.nXType, s.Xmin, s.Xmax);
  record.timeFactor = window.factor;
  record.tmin = window.tmin;
  record.tmax = window.tmax;
  record.timeUnit = window.unit;
  RunTtoSDialog(&view, record);
}

// Only the four dialog commands start a runner. To S-matrix is skipped without a message unless
// the flavour's toSMatrix is set.
void RunPlotDialog(PlotView& view, PlotCommand dialog, const DialogFlavour& flavour) {
  switch (dialog) {
    case PlotCommand::kCharacteristics:
      return RunCharacteristics(view, flavour);
    case PlotCommand::kViewport:
      return RunViewport(view, flavour);
    case PlotCommand::kGraphics:
      return RunGraphStyles(view, flavour);
    case PlotCommand::kToSMatrix:
      if (flavour.toSMatrix) RunToSMatrix(view);
      return;
    default:
      return;
  }
}

}  // namespace kor
