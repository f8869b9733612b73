// Termination signals that reach a solver in its first moments, before its
// own code runs: the run they stop still ends with its RESULT line.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "solver/app/tests/solver_process.h"

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::RunSolver;
using kor::app::testing::SolverRun;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class EarlySignalProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  void SetUp() override {
    ProcessFolderTest::SetUp();
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "long_line.tpl", folder_ / "long_line.tpl");
  }
  // A stopped run: one RESULT line, the last, of code 3, and exit code 3.
  static void ExpectStopped(const ProcessResult& r, const std::string& program) {
    EXPECT_EQ(r.exitCode, 3) << "signal " << r.endSignal << "\n" << r.output;
    EXPECT_EQ(Count(r.output, "RESULT "), 1u) << r.output;
    const std::string last = "[" + program + "] RESULT 3: STOPPED - calculation is not finished\n";
    EXPECT_TRUE(r.output.size() >= last.size() &&
                r.output.compare(r.output.size() - last.size(), last.size(), last) == 0)
        << r.output;
  }
};

// SIGTERM, SIGINT and SIGHUP sent by a library's initialiser, before any
// of the program's own initialisers and its main: the run is stopped with
// its RESULT line, never ended by the signal.
TEST_F(EarlySignalProcess, SignalsWhileTheLibrariesStartStopTheRunWithItsResultLine) {
  for (const auto& [program, path] :
       {std::pair{"kor_vxx", KOR_VXX_PATH}, std::pair{"kor_vxh", KOR_VXH_PATH}}) {
    SCOPED_TRACE(program);
    SolverRun run;
    run.program = path;
    run.args = {"/Ar", "long_line.tpl"};
    run.extraEnv = {std::string("LD_PRELOAD=") + KOR_SIGNALS_AT_LOAD_LIBRARY};
#if defined(__SANITIZE_ADDRESS__)
    // The preloaded library comes before the sanitizer's runtime.
    run.extraEnv.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
#endif
    run.timeoutSeconds = 120;
    const ProcessResult r = RunSolver(run, folder_);
    EXPECT_FALSE(r.timedOut);
    ExpectStopped(r, program);
    EXPECT_FALSE(fs::exists(folder_ / "long_line.s"));
  }
}

// SIGTERM from 0 to 150 ms after the start, and as soon as the program holds
// it: once the program has blocked it (seen in the process's status just
// before it is sent), the run is stopped with its RESULT line. Sent before
// that, it may end the process by its default action (the system is still
// loading the libraries).
TEST_F(EarlySignalProcess, SignalAtEachDelayAfterTheStartEndsWithTheResultLineOnceHeld) {
  // -1: as soon as the program holds it, however slowly it starts.
  for (int delay : {0,    0,    0,    50,    100,   200,   300,   500,   700,    1000,   1500, 2000,
                    3000, 5000, 8000, 12000, 20000, 40000, 60000, 80000, 100000, 150000, -1}) {
    SCOPED_TRACE("signal after " + std::to_string(delay) + " us");
    SolverRun run;
    run.args = {"/Ar", "long_line.tpl"};
    run.signalAfterStartMicroseconds = delay < 0 ? 0 : delay;
    run.signalOnceBlocked = delay < 0;
    run.timeoutSeconds = 120;
    const ProcessResult r = RunSolver(run, folder_);
    EXPECT_FALSE(r.timedOut);
    if (delay < 0) {
      EXPECT_TRUE(r.blockedWhenSignalled);
    }
    if (r.blockedWhenSignalled) {
      ExpectStopped(r, "kor_vxx");
    } else if (r.exitCode != 3) {
      // Not held yet: the signal's default action, or a stop.
      EXPECT_EQ(r.endSignal, SIGTERM) << r.output;
      EXPECT_EQ(r.output, "");
    }
  }
}

}  // namespace
