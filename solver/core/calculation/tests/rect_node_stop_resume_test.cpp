// Stopping the X-mode calculation object in its time loop or in its
// preparation and running it again gives the same files as a run that was
// never stopped; the timing log keeps one record per step.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/tests/calculation_test_support.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using kor::core::testing::ReadAll;
using kor::core::testing::StoppingHost;

class RectNodeStopResume : public kor::core::testing::CalculationFolderTest {
 protected:
  // A fresh folder with the task; returns the task path.
  fs::path Folder(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    fs::copy_file(fs::path(KOR_SOLVER_TASKS_DIR) / "matched_line.tpl", dir / "matched_line.tpl");
    return dir / "matched_line.tpl";
  }

  kor::core::testing::RecordingHost quiet_;
  kor::core::RunSettings settings_;
};

TEST_F(RectNodeStopResume, StopInTheLoopThenRunAgainContinuesToTheSameFiles) {
  const fs::path plain = Folder("plain");
  {
    CKorVXHRectNode calc(quiet_, settings_);
    calc.LoadStep(plain.string(), 1);
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
    calc.Run();
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  }

  const fs::path stopped = Folder("stopped");
  StoppingHost messages;
  CKorVXHRectNode calc(messages, settings_);
  messages.calc = &calc;
  messages.stopAt = "nT:100;";  // the first progress text, at nT = 100
  calc.LoadStep(stopped.string(), 1);
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  calc.Run();
  EXPECT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_EQ(calc.GetNT(), 100);  // the turn after the text sees the stop
  EXPECT_FALSE(fs::exists(stopped.parent_path() / "matched_line.s"));
  EXPECT_EQ(messages.pane0.back(), "User cancel run step 1 thread");
  {
    std::lock_guard<std::mutex> lock(calc.TimeLog().lock);
    ASSERT_EQ(calc.TimeLog().finished.size(), 1u);
    EXPECT_EQ(calc.TimeLog().finished.back().state, kStepStopped);
    EXPECT_EQ(calc.TimeLog().finished.back().timeStepsDone, 100);
  }

  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_GE(calc.GetNT(), calc.GetNTmax());
  {
    std::lock_guard<std::mutex> lock(calc.TimeLog().lock);
    ASSERT_EQ(calc.TimeLog().finished.size(), 1u);  // the stopped record was replaced
    EXPECT_EQ(calc.TimeLog().finished.back().state, kStepFinished);
  }

  // Same bits as the uninterrupted run (the names inside differ by folder).
  std::string a = ReadAll(plain.parent_path() / "matched_line.t");
  std::string b = ReadAll(stopped.parent_path() / "matched_line.t");
  a = a.substr(a.find("#KOR_GROTS_Freq"));
  b = b.substr(b.find("#KOR_GROTS_Freq"));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(ReadAll(plain.parent_path() / "matched_line.ex"),
            ReadAll(stopped.parent_path() / "matched_line.ex"));
  EXPECT_TRUE(fs::exists(stopped.parent_path() / "matched_line.s"));
}

TEST_F(RectNodeStopResume, StopDuringPreparationPreparesAgainOnTheNextRun) {
  const fs::path plain = Folder("plain");
  {
    CKorVXHRectNode calc(quiet_, settings_);
    calc.LoadStep(plain.string(), 1);
    calc.Run();
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  }
  const fs::path stopped = Folder("stopped");
  StoppingHost messages;
  CKorVXHRectNode calc(messages, settings_);
  messages.calc = &calc;
  messages.stopAt = "nBlock:(";  // while the blocks are being built
  calc.LoadStep(stopped.string(), 1);
  calc.Run();
  EXPECT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_FALSE(calc.IsPrepared());
  EXPECT_EQ(calc.GetNT(), 0);
  EXPECT_EQ(messages.pane0.back(), "User cancel run step 1 thread");

  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_GE(calc.GetNT(), calc.GetNTmax());
  std::string a = ReadAll(plain.parent_path() / "matched_line.t");
  std::string b = ReadAll(stopped.parent_path() / "matched_line.t");
  EXPECT_TRUE(a.substr(a.find("#KOR_GROTS_Freq")) == b.substr(b.find("#KOR_GROTS_Freq")));
}

// A run whose signal file another run holds waits for it; a stop (the Stop
// command, or its document closed) ends that wait before the file is
// created or truncated, even when the holder lets go right after.
TEST_F(RectNodeStopResume, StopWhileWaitingForAHeldSignalFileLeavesTheFileAlone) {
  const fs::path task = Folder("held");
  const fs::path signal = task.parent_path() / "matched_line.t";
  const std::string finished = "the other run's finished signal file";
  std::ofstream(signal, std::ios::binary) << finished;
  const int holder = open(signal.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);

  kor::core::testing::RecordingHost messages;
  CKorVXHRectNode calc(messages, settings_);
  calc.LoadStep(task.string(), 1);
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  std::thread run([&calc] { calc.Run(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // waiting for the file
  calc.ClearRunning();
  close(holder);
  run.join();
  EXPECT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_EQ(ReadAll(signal), finished);
  EXPECT_FALSE(fs::exists(task.parent_path() / "matched_line.s"));
  EXPECT_EQ(messages.pane0.back(), "User cancel run step 1 thread");
}

TEST_F(RectNodeStopResume, LoadStepReportsTheStepInStatusPaneZero) {
  const fs::path task = Folder("load");
  StoppingHost messages;
  CKorVXHRectNode calc(messages, settings_);
  calc.LoadStep(task.string(), 1);
  EXPECT_FALSE(calc.HasError());
  EXPECT_EQ(messages.pane0.back(), "Step:1;Error:no");
  EXPECT_FALSE(calc.IsRunning());

  calc.LoadStep(task.string(), 5);
  EXPECT_EQ(calc.GetErrorText(), "Error: very big step number");
  EXPECT_EQ(messages.pane0.back(), "Step:5;Error: very big step number");
  EXPECT_FALSE(calc.IsRunning());

  // A failed load leaves nothing to run: the step ends with state 4.
  calc.Run();
  std::lock_guard<std::mutex> lock(calc.TimeLog().lock);
  ASSERT_FALSE(calc.TimeLog().finished.empty());
  EXPECT_EQ(calc.TimeLog().finished.back().state, kStepError);
}

TEST_F(RectNodeStopResume, TopologyToggleWritesTheFileWhileTheFlagIsOn) {
  const fs::path task = Folder("toggle");
  const fs::path topology = task.parent_path() / "matched_line.tt";
  CKorVXHRectNode calc(quiet_, settings_);
  calc.ToggleTopologyOutput();  // no grid yet: only the flag flips
  EXPECT_FALSE(fs::exists(topology));
  calc.LoadStep(task.string(), 1);
  ASSERT_EQ(calc.IsTopologyOutputOn(), 1);
  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  ASSERT_TRUE(fs::exists(topology));

  fs::remove(topology);
  calc.ToggleTopologyOutput();  // written once before the flag goes off
  EXPECT_EQ(calc.IsTopologyOutputOn(), 0);
  EXPECT_TRUE(fs::exists(topology));
  fs::remove(topology);
  calc.ToggleTopologyOutput();  // written again once the flag is on
  EXPECT_EQ(calc.IsTopologyOutputOn(), 1);
  EXPECT_TRUE(fs::exists(topology));
}

}  // namespace
