// Start-up of the batch solver: the stored card setting against the command
// line, and a stop signal that arrives while a step is starting.

#include "solver/app/solver_startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/services/solver_services.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

namespace {

TEST(SolverStartup, CommandLineCardSwitchWinsOverStoredComputeGpu) {
  struct Case {
    int stored;
    std::vector<std::string> args;
    int applies;
  };
  const Case cases[] = {
      {1, {"/Ar", "a.tpl"}, 1},           {0, {"/Ar", "a.tpl"}, 0},
      {1, {"/Ar", "a.tpl", "/GPU:2"}, 0}, {1, {"-cpu", "/Ar", "a.tpl"}, 0},
      {1, {"/Ar", "a.tpl", "/gpu"}, 0},   {0, {"/Ar", "a.tpl", "/GPU"}, 0},
      {1, {"/Ar", "/GPUx"}, 1},           {1, {"/Ar", "\\CPU"}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComputeGpuApplies(c.stored, ParseCommandLine(c.args)), c.applies) << c.args.back();
}

TEST(SolverStartup, BatchFlagsOfTheProcessComeFromTheCommandLine) {
  ResetServicesForTest();
  SetViewerSyncMode();
  SetTimeReport();
  SetBatchCloseAlways();
  SetRunResult(2);
  ApplyBatchFlags(ParseCommandLine(std::vector<std::string>{"a.tpl"}));
  EXPECT_EQ(IsAutoRun(), 0);
  EXPECT_EQ(IsViewerSyncMode(), 0);
  EXPECT_EQ(IsTimeReportOn(), 0);
  EXPECT_EQ(IsBatchCloseAlways(), 1);  // never cleared once set
  EXPECT_EQ(GetRunResult(), 0);
  // A batch run that never finishes reports "stopped".
  ApplyBatchFlags(ParseCommandLine(std::vector<std::string>{"-D", "/time", "a.tpl"}));
  EXPECT_EQ(IsAutoRun(), 1);
  EXPECT_EQ(IsViewerSyncMode(), 1);
  EXPECT_EQ(IsTimeReportOn(), 1);
  EXPECT_EQ(GetRunResult(), 3);
  ResetServicesForTest();
}

// Set by the step below; outlives the document that owns the step.
std::atomic<int> g_StopReachedRun{0};

// A step whose Run, like the real one, sets its running flag when it starts:
// a stop request that came just before is overwritten. It records whether a
// stop request still reached it while it ran.
class StepThatStartsRunning : public StepCalculation {
 public:
  std::atomic<int> clearCalls{0};

  int CountSteps(const std::string&) override { return 1; }
  void LoadStep(const std::string&, int) override {}
  void Run() override {
    const int before = clearCalls.load();
    kill(getpid(), SIGTERM);
    // Bounds only against a hang; the outcome is the flag, not the time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clearCalls.load() == before && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    running_ = 1;  // the step starts and takes its flag
    while (running_.load() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    g_StopReachedRun = running_.load() == 0;
    running_ = 0;
  }
  int HasError() const override { return 0; }
  std::string GetErrorText() const override { return "Error:no"; }
  int IsRunning() const override { return running_.load(); }
  void ClearRunning() override {
    ++clearCalls;
    running_ = 0;
  }
  int IsInRun() const override { return 0; }
  double StepFrequencyInUnit() const override { return 1; }
  std::string FrequencyUnitName() const override { return "GHz"; }
  int WriteZeroSMatrixColumns() override { return 0; }
  CalcTimeLog& TimeLog() override { return log_; }

 private:
  std::atomic<int> running_{0};
  CalcTimeLog log_;
};

// In a child process of its own: the signal and its mask concern no other test.
void RunWithStopAtTheStartOfTheStep() {
  const std::string task =
      (std::filesystem::path(KOR_TEST_TMP_DIR) / "stop_at_step_start.tpl").string();
  if (FILE* f = std::fopen(task.c_str(), "wb")) std::fclose(f);
  std::string console;
  SetConsoleOutputForTest(&console);
  const char* argv[] = {"kor_vxx", "/Ar", task.c_str(), nullptr};
  const int code = RunSolverBatch(kor::core::kXModeIdentity, ParseCommandLine(3, argv),
                                  [](kor::core::CalculationHost&, const kor::core::RunSettings&) {
                                    return std::make_unique<StepThatStartsRunning>();
                                  });
  const bool ok = code == 3 && g_StopReachedRun.load() &&
                  console.find("STOPPED at step 1 of 1") != std::string::npos;
  std::_Exit(ok ? 0 : 1);
}

TEST(SolverStartupDeathTest, StopSignalJustBeforeTheStepStartsStillStopsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithStopAtTheStartOfTheStep(), ::testing::ExitedWithCode(0), "");
}

// Without a batch switch the program says in its own name that only batch
// runs exist, and makes no calculation.
TEST(SolverStartup, ProgramWithoutBatchSwitchNamesItselfAndRunsNothing) {
  const char* argv[] = {"/usr/bin/kor_vxx", "a.tpl", nullptr};
  bool made = false;
  ::testing::internal::CaptureStderr();
  const int code = RunSolverProgram(
      kor::core::kXModeIdentity, ParseCommandLine(2, argv),
      [&made](kor::core::CalculationHost&,
              const kor::core::RunSettings&) -> std::unique_ptr<kor::core::StepCalculation> {
        made = true;
        return nullptr;
      });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kor_vxx: the windowed mode is not available in this build; run a task with /Ar <task "
            "file>\n");
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(made);
}

}  // namespace
