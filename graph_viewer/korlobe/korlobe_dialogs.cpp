#include "graph_viewer/korlobe/korlobe_dialogs.h"

#include <optional>

#include "graph_viewer/korlobe/deviation_tool_buttons.h"
#include "graph_viewer/random_sequence.h"
#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/dialogs/graph_styles_dialog.h"
#include "plot_framework/dialogs/t_to_s_dialog.h"
#include "plot_framework/dialogs/viewport_dialog.h"

namespace kor {

namespace {

constexpr DialogForm kForm = DialogForm::kPattern;

void RunCharacteristics(PlotView& view) {
  GraphListDocument& document = view.document();
  CharacteristicsRecord record = CharacteristicsFromDocument(document, kForm);
  if (RunCharacteristicsDialog(&view, record, kForm, DeviationToolButtons(UiRandomSequence()))) {
    ApplyCharacteristics(record, kForm, document);
    view.CopyViewToDocument();
    document.SaveParameters();
    // The reload reads the list just saved.
    view.ExecuteCommand(PlotCommand::kRedraw);
  }
  if (record.addRequest) view.ExecuteCommand(PlotCommand::kAddCharacteristics);
}

ViewportRecord ViewportFromView(PlotView& view) {
  const PlotState& s = view.state();
  ViewportRecord record;
  record.xmax = s.Xmax;
  record.xmin = s.Xmin;
  record.ymax = s.Ymax;
  record.ymin = s.Ymin;
  record.autoX = s.nAFlagX;
  record.autoY = s.nAFlagY;
  record.drawPoint = s.DrawPoint;
  record.documentName = view.document().GetPathName();
  record.xTypeIndex = s.nXType;
  SetPatternYType(s.nYType, record);
  record.xFormat = s.XAxisFormat;
  record.yFormat = s.YAxisFormat;
  record.pointSize = s.PointSize;
  record.reduct = s.Reduct;
  return record;
}

void ApplyViewport(const ViewportRecord& record, PlotView& view) {
  PlotState& s = view.state();
  s.Xmax = record.xmax;
  s.Xmin = record.xmin;
  s.Ymax = record.ymax;
  s.Ymin = record.ymin;
  s.nAFlagX = record.autoX;
  s.nAFlagY = record.autoY;
  s.DrawPoint = record.drawPoint;
  s.XAxisFormat = record.xFormat;
  s.YAxisFormat = record.yFormat;
  s.PointSize = record.pointSize;
  s.Reduct = record.reduct;
  view.SaveLabelSettings();
  s.nXType = record.xTypeIndex;
  s.nYType = PatternYType(record);
  ParameterBlock& p = view.document().Parameters();
  view.CopyViewToDocument();
  p.Reduct = s.Reduct;
  view.document().SaveParameters();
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

void RunViewport(PlotView& view) {
  for (;;) {
    ViewportRecord record = ViewportFromView(view);
    if (!RunViewportDialog(&view, record, kForm)) return;
    ApplyViewport(record, view);
    const std::optional<PlotCommand> request = RequestedCommand(record);
    if (!request) return;
    view.ExecuteCommand(*request);
  }
}

void RunGraphStyles(PlotView& view) {
  GraphListDocument& document = view.document();
  if (!RunGraphStylesDialog(&view, document.Parameters().Slots, kForm)) return;
  document.SaveParameters();
  // The reload gives every graph the new style of its slot.
  view.ExecuteCommand(PlotCommand::kRedraw);
}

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

}  // namespace

void RunKorlobeDialog(PlotView& view, PlotCommand dialog) {
  switch (dialog) {
    case PlotCommand::kCharacteristics:
      return RunCharacteristics(view);
    case PlotCommand::kViewport:
      return RunViewport(view);
    case PlotCommand::kGraphics:
      return RunGraphStyles(view);
    case PlotCommand::kToSMatrix:
      return RunToSMatrix(view);
    default:
      return;
  }
}

std::vector<PlotCommandInfo> KorlobeMenuCommands() {
  using C = PlotCommand;
  const PlotCommandInfo characteristics{C::kCharacteristics, "Edit", "&Characteristics\tCtrl+D",
                                        "Edit  identificator of graphics, *.dat file name"};
  const PlotCommandInfo viewport{C::kViewport, "View", "&Viewport\tCtrl+H",
                                 "Edit viewport parameters"};
  const PlotCommandInfo graphics{C::kGraphics, "Config/Color", "&Graphics",
                                 "Change color for graphics"};
  std::vector<PlotCommandInfo> commands;
  for (const PlotCommandInfo& info : PlotCommandTable()) {
    if (info.id == C::kAddCharacteristics) commands.push_back(characteristics);
    if (info.id == C::kRedraw) commands.push_back(viewport);
    commands.push_back(info);
    if (info.id == C::kPoint) commands.push_back(graphics);
  }
  return commands;
}

}  // namespace kor
