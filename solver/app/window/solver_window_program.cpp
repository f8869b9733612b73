#include "solver/app/window/solver_window_program.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/services/solver_services.h"
#include "platform/console.h"
#include "platform/system_reason.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/ui/termination_signals.h"
#include "solver/app/format_sound_settings.h"
#include "solver/app/run_settings_startup.h"
#include "solver/app/solver_startup.h"
#include "solver/app/window/solver_main_window.h"

namespace kor::app {

namespace {

// The toolkit could not open the display (one that refuses a second client,
// or went away after the start-up's check): nothing of the run has been
// said yet.
[[noreturn]] void GoOnWithoutWindow(const kor::core::ModeIdentity& identity,
                                    const platform::ProgramRestart& restart,
                                    const std::string& problem) {
  if (IsAutoRun()) {
    const int reason = restart.Restart(kWindowNotShownMark, problem);
    platform::WriteStandardError(
        std::string(identity.programName) + ": the window cannot be shown: " + problem +
        "; the run cannot go on without it: " + platform::SystemReason(reason) + "\n");
  } else {
    SayWindowCannotBeShown(identity, problem);
  }
  std::_Exit(1);
}

}  // namespace

int RunSolverWindow(const kor::core::ModeIdentity& identity, const CommandLine& line,
                    const CalculationFactory& makeCalculation,
                    const platform::ProgramRestart& restart) {
  platform::SetProgramName(line.programPath.c_str());
  ApplyBatchFlags(line);
  platform::ui::QtSettingsStore profile(
      platform::ui::QtSettingsStore::ProfilePath(identity.profileKey));
  StartGpuEnvironment(ComputeGpuApplies(
      platform::ReadSettingInt(profile, kSolverConfigSection, "ComputeGPU", 0), line));
  // The start-up checked the display already: a second check would be one
  // more connection that may fail on its own. Made before the task file's
  // check, so that a batch start that goes on without the window says
  // nothing twice.
  // The toolkit's words outlive the application, which keeps them.
  std::vector<std::string> toolkitWords{line.programPath};
  toolkitWords.insert(toolkitWords.end(), line.toolkitArguments.begin(),
                      line.toolkitArguments.end());
  std::vector<char*> argv;
  for (std::string& word : toolkitWords) argv.push_back(word.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(toolkitWords.size());
  std::unique_ptr<QApplication> application = platform::ui::OpenApplication(
      argc, argv.data(), [&identity, &restart](const std::string& problem) {
        GoOnWithoutWindow(identity, restart, problem);
      });
  if (IsAutoRun() && !CheckBatchTaskFile(line.taskFile)) return GetRunResult();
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
