/*
 * Runs the Viewport dialog for a plot view. A record is filled from the view's state through
 * shared field tables and the flavour's Y-type and list-setting hooks, then the dialog edits it.
 * On OK the same tables write it back before the list is saved and the view rescaled. A button in
 * the dialog can then ask for a further command, after which the dialog may open again with a
 * record rebuilt from the view.
 */
#include <optional>
#include <string>

#include "plot_framework/dialogs/viewport_dialog.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

namespace {

// A setting of the view beside its field in the Viewport record: the one
// mapping, read both ways.
template <typename T>
struct Mapped {
  T PlotState::*state;
  T ViewportRecord::*record;
};
// ToRecord and ToState walk the same tables, so adding a pair here makes a setting both shown by
// the dialog and written back on OK.
constexpr Mapped<double> kNumbers[] = {{&PlotState::Xmax, &ViewportRecord::xmax},
                                       {&PlotState::Xmin, &ViewportRecord::xmin},
                                       {&PlotState::Ymax, &ViewportRecord::ymax},
                                       {&PlotState::Ymin, &ViewportRecord::ymin},
                                       {&PlotState::PointSize, &ViewportRecord::pointSize}};
constexpr Mapped<int> kIntegers[] = {{&PlotState::nAFlagX, &ViewportRecord::autoX},
                                     {&PlotState::nAFlagY, &ViewportRecord::autoY},
                                     {&PlotState::DrawPoint, &ViewportRecord::drawPoint},
                                     {&PlotState::nXType, &ViewportRecord::xTypeIndex},
                                     {&PlotState::Reduct, &ViewportRecord::reduct}};
constexpr Mapped<std::string> kTexts[] = {{&PlotState::XAxisFormat, &ViewportRecord::xFormat},
                                          {&PlotState::YAxisFormat, &ViewportRecord::yFormat}};

template <typename T, size_t N>
void ToRecord(const Mapped<T> (&fields)[N], const PlotState& s, ViewportRecord& record) {
  for (const Mapped<T>& field : fields) record.*field.record = s.*field.state;
}

template <typename T, size_t N>
void ToState(const Mapped<T> (&fields)[N], const ViewportRecord& record, PlotState& s) {
  for (const Mapped<T>& field : fields) s.*field.state = record.*field.record;
}

ViewportRecord ViewportFromView(PlotView& view, const DialogFlavour& flavour) {
  const PlotState& s = view.state();
  ViewportRecord record;
  ToRecord(kNumbers, s, record);
  ToRecord(kIntegers, s, record);
  ToRecord(kTexts, s, record);
  record.documentName = view.document().GetPathName();
  if (flavour.showYType) {
    flavour.showYType(s.nYType, record);
  } else {
    record.yTypeIndex = s.nYType;
  }
  if (flavour.showListSettings) flavour.showListSettings(view.document().Parameters(), record);
  return record;
}

void ApplyViewport(const ViewportRecord& record, const DialogFlavour& flavour, PlotView& view) {
  PlotState& s = view.state();
  // The snapshot must be taken before any field is written, because CopyChangesToDocument compares
  // the state against it to decide what the document receives.
  const PlotState before = s;
  ToState(kNumbers, record, s);
  ToState(kIntegers, record, s);
  ToState(kTexts, record, s);
  // Without a readYType hook the dialog's button index is taken as the Y type itself.
  s.nYType = flavour.readYType ? flavour.readYType(record) : record.yTypeIndex;
  view.SaveLabelSettings();
  GraphListDocument& document = view.document();
  ParameterBlock& p = document.Parameters();
  if (flavour.readListSettings) flavour.readListSettings(record, p);
  // Saving comes after the document has taken the changed settings and any list settings. Rescale
  // runs last, on the state just written.
  view.CopyChangesToDocument(before);
  view.FollowParameters();
  view.SaveList();
  view.Rescale();
}

// The command a button of the Viewport dialog asked for; the first in the
// dialog's order wins.
std::optional<PlotCommand> RequestedCommand(const ViewportRecord& record) {
  if (record.fontRequest) return PlotCommand::kFont;
  if (record.pointRequest) return PlotCommand::kPoint;
  if (record.gridRequest) return PlotCommand::kGrid;
  if (record.axesRequest) return PlotCommand::kAxes;
  if (record.backgroundRequest) return PlotCommand::kBackground;
  if (record.graphicsRequest) return PlotCommand::kGraphics;
  return std::nullopt;
}

}  // namespace

// Cancel ends the loop without applying anything. OK applies first, so a requested command sees
// the new settings. Each pass rebuilds the record from the view, so a reopened dialog shows what
// the command changed. Without viewportReturns at most one command runs.
void RunViewport(PlotView& view, const DialogFlavour& flavour) {
  for (;;) {
    ViewportRecord record = ViewportFromView(view, flavour);
    if (!RunViewportDialog(&view, record, flavour.form)) return;
    ApplyViewport(record, flavour, view);
    const std::optional<PlotCommand> request = RequestedCommand(record);
    if (!request) return;
    view.ExecuteCommand(*request);
    if (!flavour.viewportReturns) return;
  }
}

}  // namespace kor
