#include "plot_framework/plot_view/plot_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/c_locale.h"
#include "plot_framework/plot/axis_format.h"
#include "plot_framework/plot/axis_labels.h"
#include "plot_framework/plot/graph_figures.h"
#include "plot_framework/plot/grid_labels.h"
#include "plot_framework/plot/label_room.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot/plot_transform.h"
#include "plot_framework/plot_view/keyboard_return.h"
#include "plot_framework/plot_view/text_extent.h"

namespace kor {

namespace {
// The scrolled area and its steps, in logical units.
constexpr int kTotalWidth = 24300;
constexpr int kTotalHeight = 18900;
constexpr int kLineWidth = 486;
constexpr int kLineHeight = 378;
constexpr int kLargestPlotEdge = 100000;
constexpr int kFinishPollMs = 50;
// A list that another program keeps rewriting is read again and saved at
// most this often for one save.
constexpr int kSaveAttempts = 3;
}  // namespace

PlotView::PlotView(GraphListDocument& document, PlotFlavour flavour, ProfileStore& profile,
                   PlotViewHooks hooks, std::unique_ptr<ReloadWaiter> waiter, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(document),
      flavour_(std::move(flavour)),
      profile_(profile),
      hooks_(std::move(hooks)),
      waiter_(std::move(waiter)) {
  state_.CursorX = state_.Xmin;
  state_.CursorY = state_.Ymin;
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  fileTimer_.setInterval(kFileTimerMs);
  connect(&fileTimer_, &QTimer::timeout, this, [this] { OnFileTimer(); });
  finishPoll_.setInterval(kFinishPollMs);
  connect(&finishPoll_, &QTimer::timeout, this, [this] { FinishCalculation(); });
  // Runs once the events queued behind the commands are handled.
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(0);
  connect(&saveTimer_, &QTimer::timeout, this, [this] { FlushSave(); });
}

PlotView::~PlotView() {
  // The last command's save, or one given up on (the list may be back).
  bool lost = saveDue_ || unsaved_;
  if (lost && !worker_.Running()) lost = !SaveAtEnd();
  saveTimer_.stop();
  fileTimer_.stop();
  finishPoll_.stop();
  ending_ = true;
  // What the worker reads belongs to the document and this view; a window
  // that closes does not wait for a long computation to end.
  worker_.RequestStop();
  worker_.WaitUntilDone();
  if (lost && hooks_.changesLost) hooks_.changesLost(document_.GetPathName());
  WithdrawSaveError();
}

bool PlotView::SaveAtEnd() {
  // No wait window any more for a reload: it runs here.
  int result = document_.SaveParameters();
  if (result == GraphListDocument::kListChangedOnDisk) {
    document_.ReloadAll();
    if (unsaved_ && graphEdits_ && !document_.ListChangedOnDisk()) graphEdits_();
    result = document_.SaveParameters();
  }
  // A list that did not load whole is never written: nothing is lost by it.
  return result != GraphListDocument::kListChangedOnDisk &&
         result != GraphListDocument::kSaveFailed;
}

std::span<GraphRecord> PlotView::Graphs() {
  const int count = document_.GraphCount();
  if (count <= 0) return {};
  return {&document_.Graph(0), static_cast<size_t>(count)};
}

HimetricMapping PlotView::Mapping() const {
  return HimetricMapping(logicalDpiX(), logicalDpiY(),
                         QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void PlotView::InitialUpdate() {
  UpdateScrollBars();
  document_.ReadDefaultParameters();
  document_.ReadParameters();
  StartCalculation();
  TakeFromDocument();
  ReadViewSettings();
  TransformAndBuild();
  fileTimer_.start();
  viewport()->update();
}

void PlotView::TakeFromDocument() {
  const ParameterBlock& p = document_.Parameters();
  state_.DrawPoint = p.DrawPoint;
  state_.nXType = p.nXType;
  state_.nYType = p.nYType;
  state_.Xmin = p.Xmin;
  state_.Xmax = p.Xmax;
  state_.Ymin = p.Ymin;
  state_.Ymax = p.Ymax;
  state_.nAFlagX = p.nAFlagX;
  state_.nAFlagY = p.nAFlagY;
  state_.Reduct = p.Reduct;
  FollowParameters();
}

void PlotView::FollowParameters() {
  if (flavour_.followParameters) flavour_.followParameters(document_.Parameters(), flavour_);
}

void PlotView::CopyChangesToDocument(const PlotState& before) {
  ParameterBlock& p = document_.Parameters();
  const PlotState& s = state_;
  if (s.DrawPoint != before.DrawPoint) p.DrawPoint = s.DrawPoint;
  if (s.Reduct != before.Reduct) p.Reduct = s.Reduct;
  if (s.nXType != before.nXType) p.nXType = s.nXType;
  if (s.nYType != before.nYType) p.nYType = s.nYType;
  // A range goes with its automatic flag: one made manual keeps what is shown.
  if (s.Xmin != before.Xmin || s.Xmax != before.Xmax || s.nAFlagX != before.nAFlagX) {
    p.Xmin = s.Xmin;
    p.Xmax = s.Xmax;
    p.nAFlagX = s.nAFlagX;
  }
  if (s.Ymin != before.Ymin || s.Ymax != before.Ymax || s.nAFlagY != before.nAFlagY) {
    p.Ymin = s.Ymin;
    p.Ymax = s.Ymax;
    p.nAFlagY = s.nAFlagY;
  }
}

void PlotView::ReadViewSettings() {
  const std::string section = kViewSettingsSection;
  if (auto text = profile_.ReadString(section, "#INIWNDVIEWPORT")) {
    int right = 0, bottom = 0;
    // Beyond a metre the plot is no window's: a damaged value is ignored.
    const auto sane = [](int v) { return v > 0 && v <= kLargestPlotEdge; };
    if (platform::SscanfC(text->c_str(), "%d %d", &right, &bottom) == 2 && sane(right) &&
        sane(bottom)) {
      state_.PlotRight = right;
      state_.PlotBottom = bottom;
      state_.ResizeAtFirstDraw = 0;
    }
  }
  // A stored format the check refuses reads as the default: labels of a
  // huge width or precision would stall every start.
  if (auto text = profile_.ReadString(section, "#KORGROTS_X_AXIES_FORMAT"); text && !text->empty())
    state_.XAxisFormat = ValidateAxisFormat(*text);
  if (auto text = profile_.ReadString(section, "#KORGROTS_Y_AXIES_FORMAT"); text && !text->empty())
    state_.YAxisFormat = ValidateAxisFormat(*text);
  if (auto text = profile_.ReadString(section, "#KORGROTS_POINTSIZE"); text && !text->empty()) {
    // Beyond what the Viewport dialog takes (or not a number) the markers'
    // corners leave the coordinate range: the default stays.
    double size = 0;
    if (platform::SscanfC(text->c_str(), "%lg", &size) == 1 && size >= 0 &&
        size <= kLargestPointSize)
      state_.PointSize = size;
  }
}

void PlotView::SaveViewSettings() {
  profile_.WriteString(kViewSettingsSection, "#INIWNDVIEWPORT",
                       platform::FormatC("%d %d", state_.PlotRight, state_.PlotBottom));
}

void PlotView::SaveLabelSettings() {
  profile_.WriteString(kViewSettingsSection, "#KORGROTS_X_AXIES_FORMAT", state_.XAxisFormat);
  profile_.WriteString(kViewSettingsSection, "#KORGROTS_Y_AXIES_FORMAT", state_.YAxisFormat);
  profile_.WriteString(kViewSettingsSection, "#KORGROTS_POINTSIZE",
                       platform::FormatC("%lg", state_.PointSize));
}

bool PlotView::StartCalculation() {
  if (dataReady_ || CalcBusyFlag.load()) return false;
  viewport()->repaint();
  calcStartTime_ = std::time(nullptr);
  if (!flavour_.reloadOnWorker) {
    const std::string previousPath = document_.GetPathName();
    document_.ReloadAll();
    ShowReloadedDocument(previousPath);
    return true;
  }
  waiter_->Starting(document_.Progress(), calcStartTime_);
  if (!worker_.Start(document_, [waiter = waiter_.get()] { waiter->Finished(); })) {
    waiter_->Finished();
    viewport()->update();
    return false;
  }
  {
    const KeyboardReturn keyboard;
    waiter_->Wait(this, [this] { return worker_.Done(); });
  }
  FinishCalculation();
  // A waiter that returned early: the set is taken when the worker is done.
  if (worker_.Running()) finishPoll_.start();
  return true;
}

void PlotView::FinishCalculation() {
  if (ending_) return;
  const std::string previousPath = document_.GetPathName();
  if (!worker_.Adopt(document_)) return;
  finishPoll_.stop();
  ShowReloadedDocument(previousPath);
}

void PlotView::ShowReloadedDocument(const std::string& previousPath) {
  if (document_.GetPathName() != previousPath && hooks_.pathChanged)
    hooks_.pathChanged(document_.GetPathName());
  if (unsaved_ && !document_.ListChangedOnDisk()) {
    // The list read again after a save that gave up: what the user changed
    // goes onto it and is saved; keys the view changed stayed in the read.
    if (graphEdits_) graphEdits_();
    saveDue_ = true;
  }
  // Keys another program wrote into the list are shown.
  if (document_.TookListKeys()) TakeFromDocument();
  // A reload begun before the last range command: its graphs follow the
  // newer range as that command would have made them.
  if (document_.LoadedOverAnOlderXRange() && flavour_.rangeRecomputes) document_.RecomputeAll();
  graphPoints_ = MakeGraphPoints(Graphs());
  dataReady_ = 1;
  TransformAndBuild();
  ReportPartlyReadLines();
  ReportSaveError();
  ReportFileFailure();
  viewport()->update();
  if (saveDue_) saveTimer_.start();
}

void PlotView::SaveList(const std::function<void()>& reapply) {
  saveDue_ = false;
  saveTimer_.stop();
  if (reapply && graphEdits_) {
    // Edits not saved yet go back onto the graphs first, as they were made.
    graphEdits_ = [first = graphEdits_, then = reapply] {
      first();
      then();
    };
  } else if (reapply) {
    graphEdits_ = reapply;
  }
  // Until written, a reload that reads the list puts the edits back.
  unsaved_ = true;
  int result = document_.SaveParameters();
  for (int attempt = 1; result == GraphListDocument::kListChangedOnDisk && attempt < kSaveAttempts;
       ++attempt) {
    // While a reload runs the file timer's next check reads the list again.
    if (CalcBusyFlag.load() || worker_.Running()) break;
    // The reload puts the graphs' edits back onto what it reads.
    ReloadAndRescale();
    // A list gone, or no list for a moment, was not read: the file check
    // reads it when it is back and saves then.
    if (worker_.Running() || document_.ListChangedOnDisk()) break;
    result = document_.SaveParameters();
  }
  // A save the reload asked for is this one.
  saveDue_ = false;
  saveTimer_.stop();
  // A reload still running settles it when it is taken.
  if (result == GraphListDocument::kListChangedOnDisk && !worker_.Running())
    document_.ExplainListChangedOnDisk();
  unsaved_ =
      result == GraphListDocument::kListChangedOnDisk || result == GraphListDocument::kSaveFailed;
  if (!unsaved_) graphEdits_ = {};
  ReportSaveError();
}

void PlotView::RequestSave() {
  saveDue_ = true;
  saveTimer_.start();
}

void PlotView::FlushSave() {
  // The worker reads the list's state that a save writes: after it.
  if (saveDue_ && !worker_.Running()) SaveList();
}

bool PlotView::CatchUpWithList() {
  if (CalcBusyFlag.load() || worker_.Running() || !document_.ListChangedOnDisk()) return false;
  ReloadAndRescale();
  return true;
}

namespace {
QString NotSavedText(const std::string& error) {
  return QString::fromLocal8Bit(("Not saved: " + error).c_str());
}
}  // namespace

void PlotView::ReportSaveError() {
  const std::string& error = document_.SaveErrorText();
  if (error == reportedSaveError_) return;
  WithdrawSaveError();
  reportedSaveError_ = error;
  if (!error.empty() && hooks_.status) hooks_.status(0, NotSavedText(error));
}

void PlotView::WithdrawSaveError() {
  // Another window may have written the pane since: its text stays.
  if (reportedSaveError_.empty() || !hooks_.status || !hooks_.statusShown) return;
  if (hooks_.statusShown(0) == NotSavedText(reportedSaveError_)) hooks_.status(0, QString());
}

void PlotView::SaveBeforeClose() {
  // The worker reads the list's state that a save writes.
  if (worker_.Running()) return;
  if (saveDue_ || unsaved_) SaveList();
}

void PlotView::DiscardUnsavedChanges() {
  saveDue_ = false;
  saveTimer_.stop();
  unsaved_ = false;
  graphEdits_ = {};
}

void PlotView::ReportFileFailure() {
  const std::string failure = document_.FileFailureText();
  if (failure.empty() && reportedFileFailure_.empty()) return;
  reportedFileFailure_ = failure;
  if (hooks_.status) hooks_.status(0, QString::fromLocal8Bit(failure.c_str()));
}

void PlotView::ReportPartlyReadLines() {
  const std::string& notice = document_.PartlyReadNotice();
  if (notice == reportedPartlyRead_) return;
  reportedPartlyRead_ = notice;
  if (!notice.empty() && hooks_.status) hooks_.status(0, QString::fromLocal8Bit(notice.c_str()));
}

void PlotView::RecomputeRange() {
  if (CalcBusyFlag.load() || worker_.Running()) return;
  document_.RecomputeAll();
  graphPoints_ = MakeGraphPoints(Graphs());
  ReportFileFailure();
}

void PlotView::TransformAndBuild() {
  if (!dataReady_) return;
  ShowTypeStatus();
  TransformData(state_, Graphs(), flavour_, graphPoints_);
  // The plot makes room for the widest Y label before points are placed.
  SettleFontHeight();
  state_.PlotLeft = PlotLeftForLabels(
      TextExtent(document_.Parameters().sDrawTextFont)
          .Widest(AxisLabels(state_.YAxisFormat, state_.Ymin, state_.Ymax, kGridLineSteps)),
      state_.PlotRight);
  markerCounts_.clear();
  drawnPoints_ = flavour_.buildLogicalPoints
                     ? flavour_.buildLogicalPoints(state_, Graphs(), graphPoints_, markerCounts_)
                     : BuildLogicalPoints(state_, Graphs(), graphPoints_);
  UpdateLayout(state_);
  UpdateScrollBars();
  // A read-out in units no longer shown is read again at its point.
  if (cursorXType_ >= 0 && (cursorXType_ != state_.nXType || cursorYType_ != state_.nYType))
    ReadCursorAt(cursorAt_);
}

void PlotView::Rescale() {
  TransformAndBuild();
  viewport()->update();
}

void PlotView::ReloadAndRescale() {
  FlushSave();
  dataReady_ = 0;
  StartCalculation();
  Rescale();
}

void PlotView::OnFileTimer() {
  if (CalcBusyFlag.load() || listDialogs_ > 0) return;
  FlushSave();
  if (document_.UpdateFileTimes()) {
    ReloadAndRescale();
    return;
  }
  // The files of a shown pattern exist while any window shows it.
  if (!worker_.Running()) document_.RestoreRemovedFiles();
}

void PlotView::FollowRangeCommand(RangeFollowUp followUp, const PlotState& before) {
  if (followUp == RangeFollowUp::kNothing) return;
  CopyChangesToDocument(before);
  RequestSave();
  if (followUp == RangeFollowUp::kRecompute && flavour_.rangeRecomputes) RecomputeRange();
  Rescale();
}

void PlotView::ShowTypeStatus() {
  if (!hooks_.status) return;
  const std::string& name = AxisTypeName(flavour_.yTypes, state_.nYType);
  const std::string text =
      flavour_.typeStatusWithFrequency
          ? platform::FormatC("%s; Freq=%lg GHz", name.c_str(), document_.Frequency() / 1e9)
          : name;
  hooks_.status(1, QString::fromLocal8Bit(text.c_str()));
}

void PlotView::ReadCursorAt(QPoint at) {
  state_.CursorX = ToWorldX(state_, at.x());
  state_.CursorY = ToWorldY(state_, at.y());
  cursorAt_ = at;
  cursorXType_ = state_.nXType;
  cursorYType_ = state_.nYType;
  ShowTypeStatus();
  ShowCursorStatus();
}

void PlotView::ShowCursorStatus() {
  if (!hooks_.status) return;
  const std::string x = platform::FormatC(
      "%s=%lg", AxisTypeName(flavour_.xTypes, state_.nXType).c_str(), state_.CursorX);
  const std::string y = platform::FormatC(
      "%s=%lg", AxisTypeName(flavour_.yTypes, state_.nYType).c_str(), state_.CursorY);
  hooks_.status(0,
                QString::fromLocal8Bit(platform::FormatC("%s; %s", x.c_str(), y.c_str()).c_str()));
}

void PlotView::SettleFontHeight() {
  FontSpec& font = document_.Parameters().sDrawTextFont;
  if (font.height != 0) return;
  // Settled once, as the font the text was first drawn in.
  QPainter probe;
  QImage scratch(1, 1, QImage::Format_RGB32);
  probe.begin(&scratch);
  probe.setFont(this->font());
  font.height = TextHeightUnits(font, Mapping(), probe) / 20;
  probe.end();
}

PlotPicture PlotView::Picture() {
  PlotPicture picture;
  ParameterBlock& p = document_.Parameters();
  SettleFontHeight();
  // A view that reloads at once never waits: before its first reload it
  // shows an empty plot.
  if (flavour_.reloadOnWorker && (!dataReady_ || CalcBusyFlag.load() || worker_.Running())) {
    picture.content = PlotPicture::Content::kWait;
  } else if (!document_.ErrorText().empty()) {
    picture.content = PlotPicture::Content::kError;
    picture.errorText = document_.ErrorText();
  } else {
    picture.content = PlotPicture::Content::kPlot;
  }
  picture.state = state_;
  picture.drawn = drawnPoints_;
  picture.markerCounts = markerCounts_;
  const std::span<GraphRecord> graphs = Graphs();
  for (size_t i = 0; i < graphs.size(); ++i) {
    const GraphRecord& graph = graphs[i];
    std::string legend = flavour_.legend(graph, FiguresOf(graph));
    // A graph with nothing to draw says why, in its legend and in the frame.
    if (graph.DrawFlag && i < graphPoints_.size()) {
      const char* note = LegendNote(graphPoints_[i],
                                    i < drawnPoints_.size() ? drawnPoints_[i] : DrawnGraphPoints{});
      legend += note;
      if (SilentGraph silent; SilentGraphOf(legend, note, silent))
        picture.silentGraphs.push_back(std::move(silent));
    }
    picture.graphs.push_back({graph.Style, graph.DrawFlag, legend});
  }
  picture.background = p.sDrawBckgrdColor;
  picture.grid = p.sDrawGridColor;
  picture.axes = p.sDrawAxiesColor;
  picture.point = p.sDrawPointColor;
  picture.text = p.sDrawTextColor;
  picture.font = p.sDrawTextFont;
  picture.xAxisName = AxisTypeName(flavour_.xTypes, state_.nXType);
  picture.yAxisName = AxisTypeName(flavour_.yTypes, state_.nYType);
  return picture;
}

QImage PlotView::RenderImage(QSize size, double dotsPerInch) {
  QImage image(size, QImage::Format_RGB32);
  const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  const PlotPicture picture = Picture();
  QPainter painter(&image);
  RenderPlot(painter, HimetricMapping(dotsPerInch, dotsPerInch), picture, image.rect());
  return image;
}

void PlotView::FitToWindow() {
  const QPoint corner = Mapping().ToLogical(QPoint(viewport()->width(), viewport()->height()));
  FitViewport(state_, corner.x(), corner.y());
}

void PlotView::paintEvent(QPaintEvent* event) {
  if (state_.ResizeAtFirstDraw) {
    state_.ResizeAtFirstDraw = 0;
    FitToWindow();
    TransformAndBuild();
  }
  const PlotPicture picture = Picture();
  QPainter painter(viewport());
  RenderPlot(painter, Mapping(), picture, event->rect(), viewport()->rect());
}

void PlotView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void PlotView::UpdateScrollBars() {
  const HimetricMapping unscrolled(logicalDpiX(), logicalDpiY());
  const QSize page = viewport()->size();
  // The scrolled area reaches as far as the legend does.
  const QSize extent = PictureExtent(Picture());
  const int width = std::max(kTotalWidth, extent.width());
  const int height = std::max(kTotalHeight, extent.height());
  horizontalScrollBar()->setRange(0, std::max(0, unscrolled.PixelsX(width) - page.width()));
  verticalScrollBar()->setRange(0, std::max(0, unscrolled.PixelsY(height) - page.height()));
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setPageStep(page.height());
  horizontalScrollBar()->setSingleStep(std::max(1, unscrolled.PixelsX(kLineWidth)));
  verticalScrollBar()->setSingleStep(std::max(1, unscrolled.PixelsY(kLineHeight)));
}

void PlotView::InvalidateLogicalRect(const LogicalRect& rect) {
  const HimetricMapping mapping = Mapping();
  const QRectF area(mapping.ToDevice(rect.left, rect.top),
                    mapping.ToDevice(rect.right, rect.bottom));
  viewport()->update(area.normalized().toAlignedRect().adjusted(-2, -2, 2, 2));
}

}  // namespace kor
