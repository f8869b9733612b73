/*
 * Builds the main frame from a document kind that makes a SolverDocument per task and a SolverView
 * per window, then adds the status services and commands, and owns the close path. A 100 ms timer
 * repeats every run's pending stop. The close handler asks if any run calculates, then stops and
 * waits for all of them. A termination signal turns into a close that asks nothing, with its own
 * repeating stop and a stall check. The destructor stops and joins any worker the close never
 * reached.
 */
#include "solver/app/window/solver_main_window.h"

#include <QTimer>

#include "foundation/services/solver_services.h"
#include "platform/ui/about_box.h"
#include "solver/app/external_programs.h"
#include "solver/app/window/solver_view.h"
#include "solver/core/calculation/status_texts.h"

namespace kor::app {

namespace {

// Period of both repeat timers: the steady RepeatStop tick and, after a signal, the stop and stall
// check.
constexpr int kStopRepeatMs = 100;

// refresh: the commands' states, after a run has started or ended.
platform::ui::DocumentKind SolverDocumentKind(
    const CalculationFactory& makeCalculation,
    const SolverMainWindow::SettingsForNewDocument& settings, const CloseQuestion& ask,
    const ViewContext& context, const std::function<void()>& refresh) {
  platform::ui::DocumentKind kind;
  // settings() is called here, so each new document takes the settings as they are at that moment.
  kind.makeDocument = [makeCalculation, settings, ask, refresh] {
    auto document = std::make_unique<SolverDocument>(makeCalculation, settings(), ask);
    // refresh reaches the GUI thread through the document's queued worker notice.
    document->SetWorkerNotice(refresh);
    return document;
  };
  kind.makeView = [context](platform::ui::Document& document) -> QWidget* {
    // InitialUpdate applies stored settings and, in auto-run mode, starts a run before the widget
    // is handed to the frame.
    auto* view = new SolverView(static_cast<SolverDocument&>(document), context);
    view->InitialUpdate();
    return view;
  };
  kind.newDocumentName = QStringLiteral("SolvixX");
  kind.openFilter = QStringLiteral("Solvix X analyzer Files (*.tpl)");
  return kind;
}

}  // namespace

SolverMainWindow::SolverMainWindow(const kor::core::ModeIdentity& identity,
                                   const ViewContext& context,
                                   const CalculationFactory& makeCalculation,
                                   SettingsForNewDocument settings, CloseQuestion ask)
    : identity_(identity), ask_(std::move(ask)) {
  platform::ui::MainFrameOptions options;
  options.title = QString::fromUtf8(identity.windowTitle);
  // Three panes, matching the host's StatusPane0 to StatusPane2.
  options.paneCount = 3;
  options.recentFileCount = 7;
  options.placementKey = {kSolverConfigSection, kPlacementValue};
  ViewContext viewContext = context;
  // The views read this identity for the statistics dialog's mode.
  viewContext.identity = &identity;
  // The refresh checks commands_ because this lambda exists before commands_ is set.
  options.documents = SolverDocumentKind(makeCalculation, settings, ask_, viewContext, [this] {
    // Run and Stop follow a run at once: a Stop right after Run is taken.
    if (commands_) commands_->Update();
  });
  // Frame first, then the services and commands built on it; the destructor resets them in
  // reverse.
  frame_ = std::make_unique<platform::ui::MainFrame>(options, *context.profile);
  services_ = std::make_unique<FrameServices>(*frame_);
  commands_ = std::make_unique<SolverCommands>(*frame_);
  // Parented to the frame, so the timer goes with it.
  auto* repeat = new QTimer(frame_.get());
  QObject::connect(repeat, &QTimer::timeout, frame_.get(), [this] {
    for (CSolvix_HDoc* run : EveryRun()) run->RepeatStop();
  });
  repeat->start(kStopRepeatMs);
  // The frame asks CanClose before closing; false keeps it open.
  frame_->SetCloseHandler([this] { return CanClose(); });
  QObject::connect(frame_->actions().about, &QAction::triggered, frame_.get(),
                   [this] { ShowAbout(); });
}

SolverMainWindow::~SolverMainWindow() {
  // Every worker has ended before the documents go (a close that was never asked).
  const std::vector<CSolvix_HDoc*> runs = EveryRun();
  StopRuns(runs);
  for (CSolvix_HDoc* run : runs) run->WaitForWorker();
  // The field viewer that "D" mode started goes with the main window.
  EndKeptViewerProcess();
  // Commands and services go before the frame they refer to.
  commands_.reset();
  services_.reset();
  frame_.reset();
}

bool SolverMainWindow::CanClose() {
  const std::vector<CSolvix_HDoc*> runs = EveryRun();
  bool calculating = false;
  // One calculating run is enough to ask the question.
  for (CSolvix_HDoc* run : runs) calculating |= run->IsCalculating() != 0;
  // No question when batch close is set or a signal is ending the program.
  if (calculating && !kor::IsBatchCloseAlways() && !endingBySignal_ && !ask_(frame_.get()))
    return false;
  StopRunsDispatching(runs);
  return true;
}

std::vector<CSolvix_HDoc*> SolverMainWindow::EveryRun() {
  std::vector<CSolvix_HDoc*> runs;
  for (platform::ui::Document* document : frame_->Documents())
    runs.push_back(&static_cast<SolverDocument*>(document)->runControl());
  return runs;
}

void SolverMainWindow::StopEveryRun() {
  StopRuns(EveryRun());
}

bool SolverMainWindow::AnyWorkerActive() {
  for (CSolvix_HDoc* run : EveryRun())
    if (run->IsWorkerActive()) return true;
  return false;
}

uint64_t SolverMainWindow::EveryRunProgress() {
  uint64_t sum = 0;
  for (CSolvix_HDoc* run : EveryRun()) sum += run->Progress();
  return sum;
}

void SolverMainWindow::EndBySignal(int number) {
  // The second and later signals call EndStoppedProcess before the guard below, even while the
  // first close still waits.
  if (number > 1) EndStoppedProcess();
  // Only the first signal sets up the repeat timer and the close.
  if (endingBySignal_) return;
  endingBySignal_ = true;
  // A request that lands before a worker has set its busy flag would be lost:
  // it is repeated until the window goes, and so is the look at the runs'
  // progress.
  stopWatch_.Start(EveryRunProgress(), StopWatch::Clock::now());
  auto* repeat = new QTimer(frame_.get());
  QObject::connect(repeat, &QTimer::timeout, frame_.get(), [this] {
    StopEveryRun();
    // EndUnansweredStop is reached only while a worker lives and the summed progress counts as
    // stalled by the stop watch.
    if (AnyWorkerActive() && stopWatch_.Stalled(EveryRunProgress(), StopWatch::Clock::now()))
      EndUnansweredStop();
  });
  repeat->start(kStopRepeatMs);
  // One stop now, without waiting for the first tick.
  StopEveryRun();
  // CanClose, reached through this close, skips the question because endingBySignal_ is set.
  services_->PostClose();
}

void SolverMainWindow::ShowAbout() {
  platform::ui::AboutBoxInfo info;
  info.caption = QStringLiteral("Solvix H analyzer");
  info.lines = {QString::fromUtf8(identity_.versionLine)};
  info.modelText = QStringLiteral("Model : ") + QString::fromStdString(kor::core::ModelName());
  info.manualPath = identity_.manualPath;
  platform::ui::AboutBox box(info, frame_.get());
  box.exec();
}

}  // namespace kor::app
