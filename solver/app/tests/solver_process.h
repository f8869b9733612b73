#pragma once
// Runs a solver program as a process in batch mode, without a display, and
// collects its standard output and exit code; optionally stops it with
// signals once a text has appeared.

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/tests/full_pipe.h"
#include "platform/tests/process_status.h"
#include "platform/tests/wait_until.h"
#include "platform/text_lines.h"

extern char** environ;

namespace kor::app::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string output;
  // Seconds from the first stop signal to the end of the process (-1: no
  // signal was sent).
  double secondsAfterStop = -1;
  // The process was still running after SolverRun::timeoutSeconds and was
  // killed.
  bool timedOut = false;
  // SolverRun::signalAfterStartMicroseconds: the process's main thread had
  // SIGTERM blocked just before the signal was sent (its own start had run).
  bool blockedWhenSignalled = false;
  // Ended by a signal: its number (0: it exited).
  int endSignal = 0;
  // What the program had written when the first signal was sent.
  std::string outputWhenSignalled;
};

struct SolverRun {
  std::vector<std::string> args;
  // When not empty: the signal once this text has appeared on standard output.
  std::string stopAfter;
  int stopDelayMs = 200;  // from the text to the first signal
  int signalCount = 1;    // signals sent, signalGapMs apart
  int signalGapMs = 100;
  int signalNumber = SIGTERM;
  // The signal sent from the second on (0: signalNumber again).
  int laterSignalNumber = 0;
  // The signals from the second on come from another process (a child of
  // the test).
  bool laterFromAnotherProcess = false;
  // Called with the process's id once the text has appeared, just before
  // the first signal.
  std::function<void(pid_t)> beforeSignals;
  // NAME=value entries that replace inherited ones of the same name.
  std::vector<std::string> extraEnv;
  const char* program = KOR_VXX_PATH;
  // A program and its arguments that start the solver (for example one
  // that sets a resource limit); empty: the solver is started directly.
  std::vector<std::string> wrapper;
  // When above 0: the process is killed (SIGKILL) after so many seconds.
  int timeoutSeconds = 0;
  // When 0 or more: signalNumber is sent once so many microseconds after
  // the program was started (its exec done), whatever it has written.
  int signalAfterStartMicroseconds = -1;
  // With it: the signal waits until the program has blocked it (at most 60 s).
  bool signalOnceBlocked = false;
  // The signals go to the wrapper's child (a shell's background job)
  // instead of the process started.
  bool signalWrapperChild = false;
  // When set: standard output starts as a pipe filled to capacity (a
  // stalled `| tee`), read only once this holds (polled); the filling is no
  // part of the output. The signals go as soon as it is read.
  std::function<bool()> outputStalledUntil;
};

inline ProcessResult RunSolver(const SolverRun& run, const std::filesystem::path& folder) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  const size_t filling = run.outputStalledUntil ? kor::test::FillToCapacity(pipeFds[1]) : 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<std::string> all = run.wrapper;
  all.push_back(run.program);
  all.insert(all.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // No display: the program must run headless.
  auto replaced = [&](const std::string& v) {
    for (const std::string& extra : run.extraEnv)
      if (v.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0) return true;
    return false;
  };
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || replaced(v)) continue;
    envText.push_back(v);
  }
  envText.insert(envText.end(), run.extraEnv.begin(), run.extraEnv.end());
  std::vector<char*> env;
  for (auto& v : envText) env.push_back(v.data());
  env.push_back(nullptr);
  // The program starts with the default signal dispositions, whatever this
  // test program ignores: it must set up its own.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t everySignal;
  sigfillset(&everySignal);
  posix_spawnattr_setsigdefault(&attributes, &everySignal);
  sigset_t noSignal;
  sigemptyset(&noSignal);
  posix_spawnattr_setsigmask(&attributes, &noSignal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, all[0].c_str(), &actions, &attributes, argv.data(), env.data()), 0);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  ProcessResult result;
  bool signalled = false;
  std::chrono::steady_clock::time_point stopTime;
  if (run.signalAfterStartMicroseconds >= 0) {
    // posix_spawn returns once the exec is done.
    const auto at = std::chrono::steady_clock::now() +
                    std::chrono::microseconds(run.signalAfterStartMicroseconds);
    while (std::chrono::steady_clock::now() < at) {
    }
    for (int wait = 0; run.signalOnceBlocked && wait < 600000 &&
                       !kor::test::StatusMaskHas(pid, "SigBlk", run.signalNumber);
         ++wait)
      usleep(100);
    result.blockedWhenSignalled = kor::test::StatusMaskHas(pid, "SigBlk", run.signalNumber);
    stopTime = std::chrono::steady_clock::now();
    kill(pid, run.signalNumber);
    signalled = true;
  }
  char buffer[4096];
  ssize_t n;
  const auto sendSignals = [&] {
    const pid_t target = run.signalWrapperChild ? kor::test::FirstChildOf(pid) : pid;
    EXPECT_GT(target, 0) << "no process to signal";
    stopTime = std::chrono::steady_clock::now();
    for (int i = 0; i < run.signalCount && target > 0; ++i) {
      if (i > 0) usleep(static_cast<useconds_t>(run.signalGapMs) * 1000);
      const int number =
          i > 0 && run.laterSignalNumber != 0 ? run.laterSignalNumber : run.signalNumber;
      if (i > 0 && run.laterFromAnotherProcess) {
        const pid_t sender = fork();
        if (sender == 0) _exit(kill(target, number) == 0 ? 0 : 1);
        EXPECT_GT(sender, 0);
        if (sender > 0) waitpid(sender, nullptr, 0);
      } else {
        kill(target, number);
      }
    }
    signalled = true;
  };
  if (run.outputStalledUntil) {
    EXPECT_TRUE(kor::test::WaitUntil(run.outputStalledUntil)) << "the stall did not end";
    for (size_t left = filling;
         left > 0 && (n = read(pipeFds[0], buffer, std::min(left, sizeof buffer))) > 0;)
      left -= static_cast<size_t>(n);
    sendSignals();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
  auto outputReady = [&] {
    if (run.timeoutSeconds <= 0) return true;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      pollfd ready{pipeFds[0], POLLIN, 0};
      if (left > 0 && poll(&ready, 1, static_cast<int>(left)) > 0) return true;
      if (left <= 0) {
        kill(pid, SIGKILL);
        result.timedOut = true;
        return false;
      }
    }
  };
  while (outputReady() && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<size_t>(n));
    if (!run.stopAfter.empty() && !signalled &&
        result.output.find(run.stopAfter) != std::string::npos) {
      usleep(static_cast<useconds_t>(run.stopDelayMs) * 1000);
      if (run.beforeSignals) run.beforeSignals(pid);
      // Whatever came meanwhile came before the signal.
      pollfd more{pipeFds[0], POLLIN, 0};
      while (poll(&more, 1, 0) > 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
      result.outputWhenSignalled = result.output;
      sendSignals();
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (signalled) {
    result.secondsAfterStop =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - stopTime).count();
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

// Runs program (kor_vxx unless named) with args in folder; when stopAfter
// is non-empty, sends SIGTERM once that text has appeared on standard
// output.
inline ProcessResult RunSolver(const std::vector<std::string>& args,
                               const std::filesystem::path& folder,
                               const std::string& stopAfter = "",
                               const std::vector<std::string>& extraEnv = {},
                               const char* program = KOR_VXX_PATH) {
  SolverRun run;
  run.args = args;
  run.stopAfter = stopAfter;
  run.extraEnv = extraEnv;
  run.program = program;
  return RunSolver(run, folder);
}

// Some thread of pid waits in a write (its system call, as /proc shows a
// thread that sleeps in one).
inline bool WaitsInAWrite(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::string call;
    if (!platform::ReadWholeFile((task.path() / "syscall").string(), call)) continue;
    if (call.rfind(std::to_string(SYS_write) + " ", 0) == 0) return true;
  }
  return false;
}

// pid has written into fifo (a FIFO the test holds open and never reads)
// and stands in a write: a run whose signal file it is cannot answer a
// stop.
inline bool StandsInAWrite(pid_t pid, int fifo) {
  int queued = 0;
  return ioctl(fifo, FIONREAD, &queued) == 0 && queued > 0 && WaitsInAWrite(pid);
}

// A process test with a fresh folder of its own under the scratch folder.
class ProcessFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(KOR_TEST_TMP_DIR) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  std::filesystem::path folder_;
};

// The whole text of a file the test expects to be there.
inline std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path.string(), text)) << path;
  return text;
}

}  // namespace kor::app::testing
