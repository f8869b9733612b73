#include "solver/app/solver_startup.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

#include "foundation/solver_services.h"
#include "platform/console.h"
#include "platform/ini_settings.h"
#include "solver/app/solvix_doc.h"

namespace {

bool IsSwitchArgument(const std::string& arg) {
  // The words that the switch scanners know, with the prefixes they allow.
  if (arg.size() < 2) return false;
  char prefix = arg[0];
  if (prefix != '-' && prefix != '/' && prefix != '\\') return false;
  std::vector<std::string> one{arg};
  ParseBatchSwitches(one);  // side effects are undone by the caller's own parse
  bool batch = IsAutoRun();
  bool other = HasTimeSwitch(one) || HasGpuCpuSwitch(one);
  return batch || other;
}

// Waits for SIGINT or SIGTERM on its own thread and turns them into a stop.
// Once signalled it repeats the stop request every slice until the run ends:
// a request that lands before the worker has set its busy flag, or just
// before a step sets its running flag, would otherwise be lost and the step
// calculated to its end.
class SignalStopper {
 public:
  explicit SignalStopper(CSolvix_HDoc& doc) : doc_(doc) {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    thread_ = std::thread([this] {
      timespec slice{0, 100 * 1000 * 1000};
      bool stopRequested = false;
      while (!done_) {
        if (sigtimedwait(&set_, nullptr, &slice) > 0) stopRequested = true;
        if (stopRequested) doc_.ClearBusy();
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

int ComputeGpuApplies(int storedComputeGpu, const std::vector<std::string>& args) {
  return storedComputeGpu != 0 && !HasGpuCpuSwitch(args);
}

std::string FindTaskFileArgument(const std::vector<std::string>& args) {
  // Probing a word must not disturb the flags that the real parse sets.
  int autoRun = IsAutoRun(), closeAlways = IsBatchCloseAlways(), sync = IsViewerSyncMode(),
      timeReport = IsTimeReportOn(), result = GetRunResult();
  std::string file;
  for (const std::string& arg : args) {
    if (!IsSwitchArgument(arg)) {
      file = arg;
      break;
    }
  }
  autoRun ? SetAutoRun() : ClearAutoRun();
  if (closeAlways) SetBatchCloseAlways();
  sync ? SetViewerSyncMode() : ClearViewerSyncMode();
  timeReport ? SetTimeReport() : ClearTimeReport();
  SetRunResult(result);
  return file;
}

bool IsHeadless() {
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  if (platformName && std::string(platformName) == "offscreen") return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(display && display[0]) && !(wayland && wayland[0]);
}

int RunSolverBatch(const SolverIdentity& identity, int argc, char** argv,
                   const CalculationFactory& makeCalculation) {
  platform::SetProgramName(argc > 0 ? argv[0] : "");
  SetProcessArguments(argc, argv);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  std::string file = FindTaskFileArgument(args);
  ParseBatchSwitches(args);
  std::string profile = platform::SettingsFilePath(identity.profileKey);
  InitGpuEnvironment(ComputeGpuApplies(
      platform::ReadIniInt(profile, kSolverConfigSection, "ComputeGPU", 0), args));

  if (IsAutoRun()) {
    if (file.empty()) {
      ConsolePrintf("ERROR: no .tpl file in the command line");
      SetRunResult(1);
      PrintResultLine();
      return 1;
    }
    // A folder is no task file: refused like a missing one.
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
      ConsolePrintf("ERROR: can't open file %s", file.c_str());
      SetRunResult(1);
      PrintResultLine();
      return 1;
    }
    ConsolePrintf("File: %s", file.c_str());
  }

  CSolvix_HDoc doc(makeCalculation());
  doc.SetPathName(file);
  if (IsAutoRun()) {
    SignalStopper stopper(doc);
    doc.StartRunAll();
    doc.WaitForWorker();
  }
  return GetRunResult();
}
