#include "smatrix_viewer/shell/korplot_dialogs.h"

#include "platform/c_locale.h"
#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/dialogs/graph_styles_dialog.h"
#include "plot_framework/dialogs/viewport_dialog.h"
#include "smatrix_viewer/plot/korplot_flavour.h"

namespace kor {

namespace {

constexpr DialogForm kForm = DialogForm::kSMatrix;

void RunCharacteristics(PlotView& view) {
  GraphListDocument& document = view.document();
  CharacteristicsRecord record = CharacteristicsFromDocument(document, kForm);
  if (!RunCharacteristicsDialog(&view, record, kForm)) return;
  ApplyCharacteristics(record, kForm, document);
  view.CopyViewToDocument();
  document.SaveParameters();
  view.ExecuteCommand(PlotCommand::kRedraw);
  if (record.addRequest) view.ExecuteCommand(PlotCommand::kAddCharacteristics);
}

void RunGraphics(PlotView& view) {
  GraphListDocument& document = view.document();
  if (!RunGraphStylesDialog(&view, document.Parameters().Slots, kForm)) return;
  // The graphs take their styles from the slots when they are read.
  view.ExecuteCommand(PlotCommand::kRedraw);
  document.SaveParameters();
  view.Rescale();
}

ViewportRecord ViewportFromView(PlotView& view) {
  const PlotState& s = view.state();
  const ParameterBlock& p = view.document().Parameters();
  ViewportRecord record;
  record.autoX = s.nAFlagX;
  record.autoY = s.nAFlagY;
  record.documentName = view.document().GetPathName();
  record.xmax = s.Xmax;
  record.xmin = s.Xmin;
  record.ymax = s.Ymax;
  record.ymin = s.Ymin;
  record.drawPoint = s.DrawPoint;
  record.xTypeIndex = s.nXType;
  record.yTypeIndex = s.nYType;
  record.xFormat = s.XAxisFormat;
  record.yFormat = s.YAxisFormat;
  record.pointSize = s.PointSize;
  record.reduct = s.Reduct;
  if (p.extras.size() > kXUnitNameExtra) {
    record.userUnit = p.extras[kXUnitFactorExtra].number;
    record.userName = p.extras[kXUnitNameExtra].text.substr(0, kMaxUserUnitName);
  }
  return record;
}

void ApplyViewport(PlotView& view, const ViewportRecord& record) {
  PlotState& s = view.state();
  s.nAFlagX = record.autoX;
  s.nAFlagY = record.autoY;
  s.Xmax = record.xmax;
  s.Xmin = record.xmin;
  s.Ymax = record.ymax;
  s.Ymin = record.ymin;
  s.DrawPoint = record.drawPoint;
  s.nXType = record.xTypeIndex;
  s.nYType = record.yTypeIndex;
  s.XAxisFormat = record.xFormat;
  s.YAxisFormat = record.yFormat;
  s.PointSize = record.pointSize;
  s.Reduct = record.reduct;
  view.SaveLabelSettings();
  GraphListDocument& document = view.document();
  ParameterBlock& p = document.Parameters();
  if (p.extras.size() > kXUnitNameExtra) {
    p.extras[kXUnitFactorExtra].number = record.userUnit;
    p.extras[kXUnitNameExtra].text = record.userName.substr(0, kMaxUserUnitName);
  }
  view.CopyViewToDocument();
  p.Reduct = s.Reduct;
  view.FollowParameters();
  document.SaveParameters();
  view.Rescale();
}

// The buttons that left the Viewport dialog for another one.
void FollowViewportRequests(PlotView& view, const ViewportRecord& record) {
  if (record.graphicsRequest) view.ExecuteCommand(PlotCommand::kGraphics);
  if (record.backgroundRequest) view.ExecuteCommand(PlotCommand::kBackground);
  if (record.axesRequest) view.ExecuteCommand(PlotCommand::kAxes);
  if (record.gridRequest) view.ExecuteCommand(PlotCommand::kGrid);
  if (record.pointRequest) view.ExecuteCommand(PlotCommand::kPoint);
  if (record.fontRequest) view.ExecuteCommand(PlotCommand::kFont);
}

void RunViewport(PlotView& view) {
  ViewportRecord record = ViewportFromView(view);
  if (!RunViewportDialog(&view, record, kForm)) return;
  ApplyViewport(view, record);
  FollowViewportRequests(view, record);
}

}  // namespace

void RunKorplotDialog(PlotView& view, PlotCommand command) {
  switch (command) {
    case PlotCommand::kCharacteristics:
      return RunCharacteristics(view);
    case PlotCommand::kViewport:
      return RunViewport(view);
    case PlotCommand::kGraphics:
      return RunGraphics(view);
    default:
      return;
  }
}

}  // namespace kor
