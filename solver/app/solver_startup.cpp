#include "solver/app/solver_startup.h"

#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/services/solver_services.h"
#include "platform/console.h"
#include "platform/forced_end_files.h"
#include "platform/ini_file_settings_store.h"
#include "platform/ini_settings.h"
#include "platform/program_restart.h"
#include "platform/regular_file.h"
#include "platform/stop_requests.h"
#include "platform/system_reason.h"
#include "platform/termination_signal_set.h"
#include "platform/toolkit_options.h"
#include "platform/window_display.h"
#include "solver/app/console_host.h"
#include "solver/app/format_sound_settings.h"
#include "solver/app/run_settings_startup.h"
#include "solver/app/solvix_doc.h"
#include "solver/app/stop_watch.h"

using namespace kor;
using namespace kor::core;

namespace kor::app {

namespace {

// Waits for SIGINT, SIGTERM or SIGHUP on its own thread and turns them into
// a stop.
// Once signalled it repeats the stop request every slice until the run ends:
// a request that lands before the worker has set its busy flag, or just
// before a step sets its running flag, would otherwise be lost and the step
// calculated to its end. A second request (platform/stop_requests.h: not the
// signals that arrive within a moment of the first), or a run that has not
// moved on for the stall limit, ends the process with result 3.
class SignalStopper {
 public:
  explicit SignalStopper(CSolvix_HDoc& doc) : doc_(doc) {
    set_ = platform::TerminationSignalSet();
    pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    thread_ = std::thread([this] {
      timespec slice{0, 100 * 1000 * 1000};
      platform::StopRequests& requests = platform::ProgramStopRequests();
      StopWatch watch;
      while (!done_) {
        if (sigtimedwait(&set_, nullptr, &slice) > 0 && requests.Take(StopWatch::Clock::now())) {
          if (requests.Count() > 1) EndStoppedProcess();
          watch.Start(doc_.Progress(), StopWatch::Clock::now());
        }
        if (requests.Count() == 0) continue;
        doc_.ClearBusy();
        if (!done_ && watch.Stalled(doc_.Progress(), StopWatch::Clock::now())) EndUnansweredStop();
      }
    });
  }
  ~SignalStopper() {
    done_ = true;
    thread_.join();
  }

 private:
  CSolvix_HDoc& doc_;
  sigset_t set_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

void EndStoppedProcess() {
  // The run's own clean-up does not come: what it would remove goes now
  // (the preprocessed copy of the task in the temporary folder).
  platform::RemoveFilesOfForcedEnd();
  // A RESULT line the run printed already stands, and its code with it.
  // Console lines are written straight to the descriptor, never through
  // stdio: nothing is left to flush, and nothing here waits on a console
  // that nobody reads.
  const int code = IsAutoRun() ? SealResultLine(3) : 3;
  std::_Exit(code);
}

void EndUnansweredStop() {
  ConsolePrintf("STOPPED: the run did not answer the stop for %lld s and was ended",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(kStopStallLimit).count()));
  EndStoppedProcess();
}

int ComputeGpuApplies(int storedComputeGpu, const CommandLine& line) {
  return storedComputeGpu != 0 && !line.HasCardSwitch();
}

void StartGpuEnvironment(int computeGpu) {
  constexpr const char* kVariable = "KOR_GPU";
  const char* found = std::getenv(kVariable);
  const std::optional<std::string> startUp =
      found ? std::optional<std::string>(found) : std::nullopt;
  InitGpuEnvironment(startUp, computeGpu);
  const std::string now = GetGpuEnvironmentValue();
  if (IsGpuRequested() && now != startUp.value_or(std::string())) setenv(kVariable, now.c_str(), 1);
}

void ApplyBatchFlags(const CommandLine& line) {
  line.autoRun ? SetAutoRun() : ClearAutoRun();
  if (line.closeAlways) SetBatchCloseAlways();
  line.viewerSync ? SetViewerSyncMode() : ClearViewerSyncMode();
  line.timeReport ? SetTimeReport() : ClearTimeReport();
  SetRunResult(line.autoRun ? 3 : 0);
  if (line.autoRun) OweResultLine();
}

bool IsHeadless(const CommandLine& line) {
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  if (platformName && std::string(platformName) == "offscreen") return true;
  // The toolkit's -display names a display as DISPLAY does.
  const std::vector<std::string>& words = line.toolkitArguments;
  for (size_t i = 0; i < words.size();) {
    const std::optional<platform::ToolkitOption> option = platform::ToolkitOptionAt(words, i);
    if (!option) break;
    if (option->words.size() == 2 && option->words[0] == "-display" && !option->words[1].empty())
      return false;
    i += option->length;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(display && display[0]) && !(wayland && wayland[0]);
}

bool CheckBatchTaskFile(const std::string& file) {
  if (file.empty()) {
    ConsolePrintf("ERROR: no .tpl file in the command line");
    SetRunResult(1);
    PrintResultLine();
    return false;
  }
  // A folder is no task file: refused like a missing one. A FIFO or a
  // device would block the reading: refused with its reason.
  struct stat st {};
  const bool exists = stat(file.c_str(), &st) == 0;
  const int statError = errno;
  if (!exists || !S_ISREG(st.st_mode)) {
    const std::string reason = !exists               ? platform::SystemReason(statError)
                               : S_ISDIR(st.st_mode) ? platform::SystemReason(EISDIR)
                                                     : std::string("not a regular file");
    ConsolePrintf("ERROR: can't open file %s: %s", file.c_str(), reason.c_str());
    SetRunResult(1);
    PrintResultLine();
    return false;
  }
  // A file that cannot be read would stop the window's batch start at a
  // message that nobody answers: refused here with its reason.
  std::FILE* readable = platform::OpenRegularFile(file);
  if (!readable) {
    ConsolePrintf("ERROR: can't open file %s: %s", file.c_str(),
                  platform::SystemReason(errno).c_str());
    SetRunResult(1);
    PrintResultLine();
    return false;
  }
  std::fclose(readable);
  ConsolePrintf("File: %s", file.c_str());
  return true;
}

void SayWindowCannotBeShown(const kor::core::ModeIdentity& identity, const std::string& problem) {
  platform::WriteStandardError(std::string(identity.programName) +
                               ": the window cannot be shown: " + problem +
                               "; run a task without one with /Ar <task file>\n");
}

int RunSolverProgram(const kor::core::ModeIdentity& identity, const CommandLine& line,
                     const CalculationFactory& makeCalculation,
                     const std::function<int()>& runWindow) {
  // Started again after the toolkit could not open the display the check
  // had found (RunSolverWindow): a batch run goes on without the window.
  const std::optional<std::string> unopened = platform::TakeRestartMark(kWindowNotShownMark);
  if (unopened && line.autoRun) return RunSolverBatch(identity, line, makeCalculation, *unopened);
  std::string notShown;
  if (!IsHeadless(line)) {
    // A display that cannot be opened would end the process in the toolkit.
    const platform::DisplayCheck check = platform::CheckWindowDisplay(line.toolkitArguments);
    if (check.signal != 0) {
      // Taken during the check: a batch start ends as a stopped run, a
      // window start as its window would with nothing done.
      if (!line.autoRun) return 0;
      platform::SetProgramName(line.programPath.c_str());
      ApplyBatchFlags(line);
      EndStoppedProcess();
    }
    notShown = check.problem;
    if (notShown.empty()) return runWindow();
  }
  if (!line.autoRun) {
    if (notShown.empty())
      platform::WriteStandardError(
          std::string(identity.programName) +
          ": no display for the window; run a task without one with /Ar <task file>\n");
    else
      SayWindowCannotBeShown(identity, notShown);
    return 1;
  }
  return RunSolverBatch(identity, line, makeCalculation, notShown);
}

int RunSolverBatch(const kor::core::ModeIdentity& identity, const CommandLine& line,
                   const CalculationFactory& makeCalculation, const std::string& notShown) {
  platform::SetProgramName(line.programPath.c_str());
  const std::string& file = line.taskFile;
  ApplyBatchFlags(line);
  if (!notShown.empty())
    ConsolePrintf("The window is not shown: %s; the run goes on without it", notShown.c_str());
  std::string profile = platform::SettingsFilePath(identity.profileKey);
  StartGpuEnvironment(ComputeGpuApplies(
      platform::ReadIniInt(profile, kSolverConfigSection, "ComputeGPU", 0), line));
  // What the view's initial update reads and looks for before a batch run.
  const platform::IniFileSettingsStore stored(profile);
  int stepSound = 1;
  std::vector<std::string> refusedFormats;
  LoadFormatAndSoundSettings(stored, kSolverConfigSection, stepSound, &refusedFormats);
  for (const std::string& refusal : refusedFormats) ConsolePrintf("WARNING: %s", refusal.c_str());
  DetectSoundSupport();
  kor::core::RunSettings settings = RunSettingsAtStartUp(line);
  if (!stepSound) {
    // The step-sound flag is off: no melody after a step or the run.
    settings.stepMelody.clear();
    settings.finalMelody.clear();
  }

  if (IsAutoRun() && !CheckBatchTaskFile(file)) return 1;

  ConsoleHost host;
  CSolvix_HDoc doc(makeCalculation(host, settings));
  doc.SetPathName(file);
  if (IsAutoRun()) {
    SignalStopper stopper(doc);
    doc.StartRunAll();
    doc.WaitForWorker();
  }
  return SealResultLine(GetRunResult());
}

}  // namespace kor::app
