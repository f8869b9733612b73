#pragma once
// SolverDocument: a task document of the window program. It owns the run
// control (CSolvix_HDoc) with its calculation, the calculation's host and
// its run settings. Closing one of its windows while it calculates asks
// first (not with "Arb" or "D"), then stops the calculation and waits for
// its worker while the windows stay responsive.

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/document.h"
#include "solver/app/solver_settings.h"
#include "solver/app/solver_startup.h"
#include "solver/app/solvix_doc.h"
#include "solver/app/window/qt_calculation_host.h"
#include "solver/core/host/run_settings.h"

namespace kor::app {

inline constexpr const char* kStopAndCloseQuestion = "Computation in progress. Stop and close?";
inline constexpr const char* kWaitingForWorker = "Waiting for the calculation thread to stop...";

// Asks the close question; true for Yes. Tests give their own answer.
using CloseQuestion = std::function<bool(QWidget* parent)>;
bool AskStopAndClose(QWidget* parent);

// The one stop of the window program (Stop, a document's close, File > Exit
// and the termination signals): every run of runs is told to stop before
// any is waited for. A run waited for first would let go of its signal file
// while a run of another document that waits for that file still goes on,
// and that one would take the file and truncate it.
void StopRuns(const std::vector<CSolvix_HDoc*>& runs);
// The process is marked closing and StopRuns, then the wait for every
// worker, dispatching events, with kWaitingForWorker in pane 0 every 30 s.
void StopRunsDispatching(const std::vector<CSolvix_HDoc*>& runs);

class SolverDocument final : public platform::ui::Document {
 public:
  SolverDocument(const CalculationFactory& makeCalculation, const kor::core::RunSettings& settings,
                 CloseQuestion ask = AskStopAndClose);

  bool OpenFile(const std::string& path, std::string& errorText) override;
  bool CanCloseFrame(QWidget* frame) override;

  // Also gives the run control the new path.
  void SetTaskPath(const std::string& path);
  // notice runs on the GUI thread after a worker of this document has
  // started or ended.
  void SetWorkerNotice(std::function<void()> notice);

  CSolvix_HDoc& runControl() { return runControl_; }
  QtCalculationHost& host() { return host_; }
  // The step's output record (its flags are the view's switches).
  CKorVXH_IndanOutput& output() { return *runControl_.GetSolver().GetOutput(); }

  // The editor and the four viewers.
  ProgramNames programs;

  // Field output and synchronisation switched, the flags shown in pane 2.
  void ToggleFieldOutput();
  void ToggleSync();
  // Step sound switched; pane 1 says which way.
  void ToggleSound();

  // Before a run: the formats and melodies set since the document was made
  // (the process's, changed by their dialogs) become the calculation's, which
  // keeps a copy. Not while a worker lives: the calculation reads the
  // settings unlocked.
  void TakeCurrentOutputSettings();

 private:
  kor::core::RunSettings settings_;  // the calculation's made from it
  // Queued notices die with the document; it outlives the run control,
  // whose end waits for the worker that sends one.
  QObject noticeContext_;
  QtCalculationHost host_;
  CSolvix_HDoc runControl_;
  CloseQuestion ask_;
  bool stopping_ = false;  // a close waits already: the dispatched events may not close again
};

}  // namespace kor::app
