/*
 * Holds a task document's run control, host and settings, and provides the window program's shared
 * way of stopping runs. StopRuns sends every run its stop, and StopRunsDispatching then keeps
 * events flowing while it waits before joining each thread. CanCloseFrame asks only when a
 * calculation runs and batch close is not set, then stops and waits. The toggles flip output flags
 * and report them in the status panes.
 */
#include "solver/app/window/solver_document.h"

#include <QMessageBox>

#include "foundation/services/solver_services.h"
#include "platform/recent_file_list.h"
#include "platform/system_reason.h"
#include "platform/ui/dispatching_wait.h"
#include "solver/app/run_settings_startup.h"
#include "solver/core/calculation/status_texts.h"

namespace kor::app {

bool AskStopAndClose(QWidget* parent) {
  return QMessageBox::warning(parent, QString(), QString::fromUtf8(kStopAndCloseQuestion),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void StopRuns(const std::vector<CSolvix_HDoc*>& runs) {
  for (CSolvix_HDoc* run : runs) run->ClearBusy();
}

void StopRunsDispatching(const std::vector<CSolvix_HDoc*>& runs) {
  kor::SetClosing();
  StopRuns(runs);
  // The wait ends once no run in the list reports an active worker.
  const auto ended = [&runs] {
    for (CSolvix_HDoc* run : runs)
      if (run->IsWorkerActive()) return false;
    return true;
  };
  platform::ui::WaitDispatchingEvents(ended, [] { kor::SetStatusPane0(kWaitingForWorker); });
  // The bodies have ended: only the threads are joined.
  for (CSolvix_HDoc* run : runs) run->WaitForWorker();
}

SolverDocument::SolverDocument(const CalculationFactory& makeCalculation,
                               const kor::core::RunSettings& settings, CloseQuestion ask)
    : settings_(settings), runControl_(makeCalculation(host_, settings_)), ask_(std::move(ask)) {}

bool SolverDocument::OpenFile(const std::string& path, std::string& errorText) {
  // A file that can't be read is refused with the system's reason in errorText, and the run
  // control keeps its old path.
  if (!platform::CanOpenForReading(path)) {
    errorText = platform::WithSystemReason("Can't open file " + path, errno);
    return false;
  }
  runControl_.SetPathName(path);
  return true;
}

void SolverDocument::SetTaskPath(const std::string& path) {
  runControl_.SetPathName(path);
  SetPath(path);
}

void SolverDocument::SetWorkerNotice(std::function<void()> notice) {
  // The worker's notice is not run where it arrives; it is posted through noticeContext_ as a
  // queued call.
  runControl_.SetWorkerNotice([this, notice = std::move(notice)] {
    QMetaObject::invokeMethod(&noticeContext_, notice, Qt::QueuedConnection);
  });
}

void SolverDocument::TakeCurrentOutputSettings() {
  // Any sign of a live or pending run leaves the calculation's settings as they are until a later
  // call.
  if (runControl_.IsWorkerActive() || runControl_.IsBusy() || runControl_.IsCalculating()) return;
  CopyOutputFormatsAndMelodies(settings_);
  runControl_.GetSolver().TakeOutputSettings(settings_);
}

bool SolverDocument::CanCloseFrame(QWidget* frame) {
  if (stopping_) return false;
  if (runControl_.IsCalculating() && !kor::IsBatchCloseAlways() && !ask_(frame)) return false;
  // stopping_ holds only across the wait. If the run control refuses below, a later close can try
  // again.
  stopping_ = true;
  StopRunsDispatching({&runControl_});
  stopping_ = false;
  return runControl_.CanCloseFrame();
}

}  // namespace kor::app

namespace kor::app {

namespace {
void ShowOutputFlags(const CKorVXH_IndanOutput& output) {
  kor::SetStatusPane2(kor::core::OutputFlagsText(
      output.GetTopologyOutput(), output.GetFieldOutput(), output.GetSynchronisation()));
}
}  // namespace

void SolverDocument::ToggleFieldOutput() {
  output().SetFieldOutput(!output().GetFieldOutput());
  ShowOutputFlags(output());
}

void SolverDocument::ToggleSync() {
  output().SetSynchronisation(!output().GetSynchronisation());
  ShowOutputFlags(output());
}

void SolverDocument::ToggleSound() {
  // Any nonzero sound value counts as on.
  const bool wasOn = output().GetSound() != 0;
  output().SetSound(!wasOn);
  kor::SetStatusPane1(wasOn ? "Sound off" : "Sound on");
}

}  // namespace kor::app
