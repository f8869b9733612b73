// Start-up of the batch solver: the stored card setting against the command
// line, and a stop signal that arrives while a step is starting.

#include "solver/app/solver_startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/services/solver_services.h"
#include "platform/program_restart.h"
#include "platform/tests/refusing_places.h"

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

// KOR_GPU as the process finds it reaches the GPU value; when "ComputeGPU"
// switches the card on, programs started later see the new value, and later
// switches change only the process's own value.
TEST(SolverStartup, GpuValueComesFromTheEnvironmentAtStartUp) {
  struct Case {
    const char* found;  // nullptr: unset
    int computeGpu;
    const char* value;        // GetGpuEnvironmentValue afterwards
    const char* environment;  // KOR_GPU afterwards, nullptr: unset
  };
  const Case cases[] = {
      {nullptr, 0, "", nullptr}, {nullptr, 1, "1", "1"}, {"0", 1, "1", "1"},
      {"0", 0, "0", "0"},        {"2", 1, "2", "2"},     {"abc", 1, "1", "1"},
  };
  std::optional<std::string> saved;
  if (const char* v = std::getenv("KOR_GPU")) saved = v;
  for (const Case& c : cases) {
    ResetServicesForTest();
    if (c.found)
      setenv("KOR_GPU", c.found, 1);
    else
      unsetenv("KOR_GPU");
    StartGpuEnvironment(c.computeGpu);
    const std::string label =
        std::string(c.found ? c.found : "unset") + "/" + std::to_string(c.computeGpu);
    EXPECT_EQ(GetGpuEnvironmentValue(), c.value) << label;
    SetGpuEnvironment(0);
    const char* now = std::getenv("KOR_GPU");
    EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt,
              c.environment ? std::optional<std::string>(c.environment) : std::nullopt)
        << label;
  }
  if (saved)
    setenv("KOR_GPU", saved->c_str(), 1);
  else
    unsetenv("KOR_GPU");
  ResetServicesForTest();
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
  kor::CKorVXH_IndanOutput* GetOutput() override { return &output_; }
  void ToggleTopologyOutput() override { ++topologySwitches_; }
  void ExportPattern() override {}

 private:
  std::atomic<int> running_{0};
  CalcTimeLog log_;
  kor::CKorVXH_IndanOutput output_;
  int topologySwitches_ = 0;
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

// Which start the program takes: the window wherever a display exists, the
// headless batch run with a batch switch and no display, and without either
// a note in the program's own name (no calculation, exit code 1).
// A batch start refuses a task file it cannot read on the console, before
// either start opens it: the window's would stop at a message box.
TEST(SolverStartup, BatchTaskFilesThatCannotBeReadAreRefusedOnTheConsole) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / "batch_task_files";
  fs::remove_all(folder);
  fs::create_directories(folder / "folder.tpl");
  std::FILE* task = std::fopen((folder / "task.tpl").c_str(), "w");
  ASSERT_NE(task, nullptr);
  std::fclose(task);
  ASSERT_EQ(mkfifo((folder / "pipe.tpl").c_str(), 0600), 0);
  // A file not even the superuser may read: a write-only kernel setting.
  const std::string unreadable = "/proc/sys/vm/compact_memory";
  struct Case {
    std::string file;
    bool accepted;
    std::string line;  // the console's first line after the program's name
  };
  std::vector<Case> cases = {
      {(folder / "task.tpl").string(), true, "File: @/task.tpl\n"},
      {(folder / "missing.tpl").string(), false,
       "ERROR: can't open file @/missing.tpl: No such file or directory\n"},
      {(folder / "folder.tpl").string(), false,
       "ERROR: can't open file @/folder.tpl: Is a directory\n"},
      {(folder / "pipe.tpl").string(), false,
       "ERROR: can't open file @/pipe.tpl: not a regular file\n"},
  };
  if (access(unreadable.c_str(), F_OK) == 0 && access(unreadable.c_str(), R_OK) != 0)
    cases.push_back(
        {unreadable, false, "ERROR: can't open file " + unreadable + ": Permission denied\n"});
  for (const kor_test::RefusingPlace& place :
       kor_test::RefusingPlaces((folder / "places").string(), "t.tpl"))
    cases.push_back(
        {place.path, false, "ERROR: can't open file " + place.path + ": " + place.reason + "\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string line = c.line;
    if (const size_t at = line.find('@'); at != std::string::npos)
      line.replace(at, 1, folder.string());
    std::string console;
    SetConsoleOutputForTest(&console);
    SetAutoRun();
    SetRunResult(0);
    const bool accepted = CheckBatchTaskFile(c.file);
    SetConsoleOutputForTest(nullptr);
    EXPECT_EQ(accepted, c.accepted);
    const std::string first = console.substr(0, console.find('\n') + 1);
    EXPECT_EQ(first.substr(first.find("] ") + 2), line);
    EXPECT_EQ(GetRunResult(), c.accepted ? 0 : 1);
  }
  ClearAutoRun();
  SetRunResult(0);
  fs::remove_all(folder);
}

// A display named but not to be opened (no server holds it, or Wayland
// alone) counts as none: a batch start says so on its console first, a
// window start says why in its note.
TEST(SolverStartup, ProgramChoosesWindowHeadlessBatchOrRefusal) {
  // A display number whose socket and lock no X server has made.
  int number = 987;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0 ||
         access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
    ++number;
  const std::string unheld = ":" + std::to_string(number);
  const std::string refusal =
      "kor_vxx: no display for the window; run a task without one with "
      "/Ar <task file>\n";
  const std::string unheldNote = "kor_vxx: the window cannot be shown: cannot open display " +
                                 unheld + "; run a task without one with /Ar <task file>\n";
  const std::string waylandReason =
      "DISPLAY is not set, and WAYLAND_DISPLAY alone is not enough: windows are shown through X "
      "only";
  const std::string waylandNote = "kor_vxx: the window cannot be shown: " + waylandReason +
                                  "; run a task without one with /Ar <task file>\n";
  const std::string noTask = "[kor_vxx] ERROR: no .tpl file in the command line\n";
  struct Case {
    const char* display;  // null: unset
    const char* wayland;  // null: unset
    const char* platform;
    const char* batchSwitch;  // null: none
    int expectedCode;
    bool windowExpected;
    std::string note;     // on standard error
    std::string console;  // the batch start's first console line
    // The restart's mark: the toolkit could not open the display after the
    // check. Null: unset.
    const char* mark;
    // The mark is the value as it stands, not one the process's own
    // restart left: left in the environment by anything else.
    bool markPlanted = false;
  };
  // A platform other than X is left to the toolkit: the window starts.
  const Case cases[] = {
      {":99", nullptr, "minimal", nullptr, 42, true, "", "", nullptr},
      {":99", nullptr, "minimal", "/Ar", 42, true, "", "", nullptr},
      {nullptr, nullptr, nullptr, nullptr, 1, false, refusal, "", nullptr},
      {":99", nullptr, "offscreen", nullptr, 1, false, refusal, "", nullptr},
      {nullptr, nullptr, nullptr, "/Ar", 1, false, "", noTask,
       nullptr},  // batch start without a task file
      {unheld.c_str(), nullptr, nullptr, nullptr, 1, false, unheldNote, "", nullptr},
      {unheld.c_str(), nullptr, "xcb", nullptr, 1, false, unheldNote, "", nullptr},
      {unheld.c_str(), nullptr, nullptr, "/Ar", 1, false, "",
       "[kor_vxx] The window is not shown: cannot open display " + unheld +
           "; the run goes on without it\n",
       nullptr},
      {nullptr, "wayland-0", nullptr, nullptr, 1, false, waylandNote, "", nullptr},
      {nullptr, "wayland-0", nullptr, "/Arb", 1, false, "",
       "[kor_vxx] The window is not shown: " + waylandReason + "; the run goes on without it\n",
       nullptr},
      // Started again with the mark: a batch start goes on without the
      // window, whatever the display; a window start is not told.
      {":99", nullptr, "minimal", "/Ar", 1, false, "",
       "[kor_vxx] The window is not shown: cannot open display :5; the run goes on without it\n",
       "cannot open display :5"},
      {":99", nullptr, "minimal", nullptr, 42, true, "", "", "cannot open display :5"},
      // A mark this process did not leave is ignored, and taken out too.
      {":99", nullptr, "minimal", "/Ar", 42, true, "", "", "cannot open display :5", true},
  };
  const std::string savedDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  const bool hadDisplay = std::getenv("DISPLAY") != nullptr;
  const std::string savedPlatform =
      std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  const bool hadPlatform = std::getenv("QT_QPA_PLATFORM") != nullptr;
  const std::string savedWayland =
      std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  const bool hadWayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.wayland ? c.wayland : "-") +
                 " " + (c.platform ? c.platform : "-") + " " +
                 (c.batchSwitch ? c.batchSwitch : "-"));
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
    c.platform ? setenv("QT_QPA_PLATFORM", c.platform, 1) : unsetenv("QT_QPA_PLATFORM");
    if (!c.mark)
      unsetenv(kWindowNotShownMark);
    else if (c.markPlanted)
      setenv(kWindowNotShownMark, c.mark, 1);
    else
      setenv(kWindowNotShownMark, platform::RestartMarkValue(c.mark).c_str(), 1);
    std::vector<const char*> argv = {"/usr/bin/kor_vxx"};
    if (c.batchSwitch) argv.push_back(c.batchSwitch);
    if (!c.batchSwitch || c.windowExpected) argv.push_back("a.tpl");
    bool made = false, window = false;
    std::string console;
    SetConsoleOutputForTest(&console);
    ::testing::internal::CaptureStderr();
    const int code = RunSolverProgram(
        kor::core::kXModeIdentity, ParseCommandLine(static_cast<int>(argv.size()), argv.data()),
        [&made](kor::core::CalculationHost&,
                const kor::core::RunSettings&) -> std::unique_ptr<kor::core::StepCalculation> {
          made = true;
          return nullptr;
        },
        [&window] {
          window = true;
          return 42;
        });
    const std::string note = ::testing::internal::GetCapturedStderr();
    SetConsoleOutputForTest(nullptr);
    EXPECT_EQ(code, c.expectedCode);
    EXPECT_EQ(window, c.windowExpected);
    EXPECT_FALSE(made);
    EXPECT_EQ(note, c.note);
    EXPECT_EQ(console.substr(0, console.find('\n') + 1), c.console);
    // Programs the run starts do not inherit it.
    EXPECT_EQ(std::getenv(kWindowNotShownMark), nullptr);
  }
  hadDisplay ? setenv("DISPLAY", savedDisplay.c_str(), 1) : unsetenv("DISPLAY");
  hadPlatform ? setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1) : unsetenv("QT_QPA_PLATFORM");
  hadWayland ? setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1) : unsetenv("WAYLAND_DISPLAY");
  ClearAutoRun();
  SetRunResult(0);
}

}  // namespace
