#pragma once
// SolverMainWindow: the solver's main frame with its commands, its status
// services and its close handling. Closing it while any document calculates
// asks once (not with "Arb" or "D"), then tells every run to stop and waits for
// every worker, so that no calculation outlives its document.

#include <memory>
#include <vector>

#include "platform/settings_store.h"
#include "platform/ui/main_frame.h"
#include "solver/app/solver_startup.h"
#include "solver/app/stop_watch.h"
#include "solver/app/window/frame_services.h"
#include "solver/app/window/solver_commands.h"
#include "solver/app/window/solver_document.h"
#include "solver/app/window/solver_view.h"
#include "solver/core/grid/mode_identity.h"
#include "solver/core/host/run_settings.h"

namespace kor::app {

inline constexpr const char* kPlacementValue = "MainFrameSizeAndPlace__1";

class SolverMainWindow {
 public:
  // The run settings of a new document's calculation, taken when it is made.
  using SettingsForNewDocument = std::function<kor::core::RunSettings()>;

  // The stores in context outlive the window.
  SolverMainWindow(const kor::core::ModeIdentity& identity, const ViewContext& context,
                   const CalculationFactory& makeCalculation, SettingsForNewDocument settings,
                   CloseQuestion ask = AskStopAndClose);
  ~SolverMainWindow();

  // SIGINT, SIGTERM or SIGHUP, number: the count so far. The first stops
  // every run as the Stop command does (repeated until the runs have ended)
  // and closes the program without asking, as File > Exit answered with Yes;
  // a second one, or a run that has not moved on for the stall limit
  // (stop_watch.h), ends the process with code 3 (with the code of the RESULT line a batch run has
  // printed already).
  void EndBySignal(int number);

  platform::ui::MainFrame& frame() { return *frame_; }
  SolverCommands& commands() { return *commands_; }
  FrameServices& services() { return *services_; }

 private:
  bool CanClose();
  void ShowAbout();
  // The run controls of every open document.
  std::vector<CSolvix_HDoc*> EveryRun();
  void StopEveryRun();
  bool AnyWorkerActive();
  // The sum of every run's progress count.
  uint64_t EveryRunProgress();

  const kor::core::ModeIdentity& identity_;
  CloseQuestion ask_;
  std::unique_ptr<platform::ui::MainFrame> frame_;
  std::unique_ptr<FrameServices> services_;
  std::unique_ptr<SolverCommands> commands_;
  bool endingBySignal_ = false;
  StopWatch stopWatch_;
};

}  // namespace kor::app
