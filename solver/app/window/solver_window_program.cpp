#include "solver/app/window/solver_window_program.h"

#include "foundation/services/solver_services.h"
#include "platform/console.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/ui/termination_signals.h"
#include "solver/app/format_sound_settings.h"
#include "solver/app/run_settings_startup.h"
#include "solver/app/solver_startup.h"
#include "solver/app/window/solver_main_window.h"

namespace kor::app {

int RunSolverWindow(const kor::core::ModeIdentity& identity, const CommandLine& line,
                    const CalculationFactory& makeCalculation, int& argc, char** argv) {
  platform::SetProgramName(line.programPath.c_str());
  ApplyBatchFlags(line);
  platform::ui::QtSettingsStore profile(
      platform::ui::QtSettingsStore::ProfilePath(identity.profileKey));
  StartGpuEnvironment(ComputeGpuApplies(
      platform::ReadSettingInt(profile, kSolverConfigSection, "ComputeGPU", 0), line));
  if (IsAutoRun() && !CheckBatchTaskFile(line.taskFile)) return GetRunResult();

  std::unique_ptr<QApplication> application = platform::ui::CreateApplication(argc, argv);
  // The display went after the start-up's check: a batch start still ends
  // with its RESULT line.
  if (!application) return IsAutoRun() ? SealResultLine(1) : 1;
  platform::ui::QtSettingsStore windowsProfile(
      platform::ui::QtSettingsStore::ProfilePath(kWindowsProfileKey));
  ViewContext context;
  context.profile = &profile;
  context.windowsProfile = &windowsProfile;
  context.cardSwitchGiven = line.HasCardSwitch();
  {
    SolverMainWindow window(identity, context, makeCalculation, [&profile, &line] {
      // A new document's calculation copies the formats and melodies stored now.
      int stepSound = 1;
      LoadFormatAndSoundSettings(profile, kSolverConfigSection, stepSound);
      return RunSettingsAtStartUp(line);
    });
    // Schedulers, time-outs and closed terminals send SIGTERM, SIGHUP: the
    // same stop as without a display. Blocked since the program's start, they
    // wait for this hand-off and are blocked again once it has gone.
    platform::ui::TerminationSignals handoff([&window](int number) { window.EndBySignal(number); });
    if (window.frame().StartUp(line.taskFile)) application->exec();
  }
  // Every worker has ended with the window: a batch start that a signal
  // ended before its run still prints its RESULT line.
  return SealResultLine(GetRunResult());
}

}  // namespace kor::app
