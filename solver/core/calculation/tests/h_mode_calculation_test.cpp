// The H-mode calculation object over small task files: its preparation
// errors and a step stopped in its loop or its preparation and run again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/tests/calculation_test_support.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using kor::core::testing::ReadAll;
using kor::core::testing::StoppingHost;

// Each test writes its own copies of the cavity task through Task. It runs them with quiet_, a
// RecordingHost that only records, or with a test's own host. settings_ holds default run
// settings, which tests copy before changing a field.
class HModeCalculation : public kor::core::testing::CalculationFolderTest {
 protected:
  // The cavity task in a fresh folder, with one text replaced.
  fs::path Task(const std::string& folder, const std::string& from = "",
                const std::string& to = "") {
    // The template is read again on every call, so each folder gets its own edited copy and its
    // result files land beside it.
    std::string text = ReadAll(fs::path(KOR_SOLVER_TASKS_DIR) / "h_mode" / "h_cavity.tpl");
    // from must occur in the template, since replace throws std::out_of_range when find returns
    // npos. Only its first occurrence is swapped for to.
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    const fs::path dir = root_ / folder;
    fs::create_directories(dir);
    // The temporary stream is flushed and closed at the end of this statement, before any
    // calculation opens the file.
    std::ofstream(dir / "h_cavity.tpl", std::ios::binary) << text;
    return dir / "h_cavity.tpl";
  }

  kor::core::testing::RecordingHost quiet_;
  kor::core::RunSettings settings_;
};

// The first case cuts every block and link out between the topology and the link list, so
// preparation finds no block. The second renames the first block's primitive to RECT_STAT_B.
TEST_F(HModeCalculation, PreparationErrors) {
  struct Case {
    std::string from, to, error;
  } cases[] = {
      {"BLOCK 1;\nRECT_STAT 2; 0; 10; 0; 8;\nEND_B\nBLOCK 2;\nRECT_MOVE -0.5; 0; 4; 0; 4;\nEND_B\n"
       "BLOCK 3;\nRECT_STAT METAL; 0; 2; 0; 2;\nEND_B\n#END_TOPOLOGY\n\n#LINK_LIST\nT 1; 5; 5;\n"
       "T 2; 20; 10;\nT 3; 25; 2;\n",
       "#END_TOPOLOGY\n\n#LINK_LIST\n", "InitDielArray Number of Block < 1"},
      {"RECT_STAT 2; 0; 10; 0; 8;", "RECT_STAT_B 2; 0; 10; 0; 8;",
       "Unknow type block 1 or for Block type RECT_STAT_B  the non-authorized link 2"},
  };
  // i gives each case a folder of its own, case0 and case1.
  int i = 0;
  for (const Case& c : cases) {
    CKorVXHRectNodeH calc(quiet_, settings_);
    calc.LoadStep(Task("case" + std::to_string(i++), c.from, c.to).string(), 1);
    // Loading must pass. The errors come only from the preparation inside Run, which leaves the
    // step unprepared.
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
    calc.Run();
    EXPECT_NE(calc.GetErrorText().find(c.error), std::string::npos) << calc.GetErrorText();
    EXPECT_FALSE(calc.IsPrepared());
  }
}

TEST_F(HModeCalculation, KernelNameNamesTheHMode) {
  CKorVXHRectNodeH calc(quiet_, settings_);
  EXPECT_EQ(calc.TimeLog().kernelName, "Solvixar_H (kor_vxh)");
}

// The uninterrupted run sits in its own scope, so its calculation is gone before the stopped one
// starts. Its files are the reference compared at the end.
TEST_F(HModeCalculation, StopInTheLoopThenRunAgainEndsLikeAnUninterruptedRun) {
  const fs::path plain = Task("plain");
  {
    CKorVXHRectNodeH calc(quiet_, settings_);
    calc.LoadStep(plain.string(), 1);
    calc.Run();
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
    EXPECT_EQ(calc.GetNT() % 2, 0);
    EXPECT_GE(calc.GetNT(), calc.GetNTmax());
  }
  const fs::path stopped = Task("stopped");
  StoppingHost host;
  CKorVXHRectNodeH calc(host, settings_);
  host.calc = &calc;
  // The text is matched as a prefix of pane 0 and 1 texts. StopAt clears it once it fires, so the
  // second Run goes to the end.
  host.stopAt = "nT:100;";
  calc.LoadStep(stopped.string(), 1);
  calc.Run();
  EXPECT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_EQ(calc.GetNT(), 100);
  // The stop came inside the time loop, so the second Run continues from nT 100 without preparing
  // again.
  EXPECT_TRUE(calc.IsPrepared());
  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_GE(calc.GetNT(), calc.GetNTmax());
  for (const char* ext : {".ex", ".AMP", ".FAZ"})
    EXPECT_EQ(ReadAll(plain.parent_path() / (std::string("h_cavity") + ext)),
              ReadAll(stopped.parent_path() / (std::string("h_cavity") + ext)))
        << ext;
}

// Replaces the pattern file by a folder once the time loop has ended (its
// closing "nT:%d;%ld;%lg" text), so that only the export after the step
// fails.
class BlockingPatternHost : public kor::core::testing::RecordingHost {
 public:
  // Progress texts that start with "nT:" and hold "Time:" are passed over. Only the closing loop
  // text makes the file a folder, and blocked keeps that to once.
  void StatusPane1(const std::string& text) override {
    RecordingHost::StatusPane1(text);
    if (!blocked && text.rfind("nT:", 0) == 0 && text.find("Time:") == std::string::npos) {
      fs::remove(pattern);
      fs::create_directory(pattern);
      blocked = true;
    }
  }
  fs::path pattern;
  bool blocked = false;
};

// A failing KOR_AUTO_DN export is a console warning; the step stays clean.
TEST_F(HModeCalculation, FailedAutomaticExportWarnsAndKeepsTheStep) {
  // A copy, so autoPatternExport is set for this calculation only.
  RunSettings settings = settings_;
  settings.autoPatternExport = true;
  const fs::path task = Task("blocked");
  BlockingPatternHost host;
  host.pattern = task.parent_path() / "h_cavity.DAT";
  CKorVXHRectNodeH calc(host, settings);
  calc.LoadStep(task.string(), 1);
  calc.Run();
  EXPECT_TRUE(host.blocked);
  EXPECT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_GE(calc.GetNT(), calc.GetNTmax());
  // Exactly one console line: the warning prefix followed by a non-empty reason.
  ASSERT_EQ(host.console.size(), 1u);
  EXPECT_EQ(host.console[0].rfind("WARNING: KOR_AUTO_DN: ", 0), 0u) << host.console[0];
  EXPECT_GT(host.console[0].size(), std::string("WARNING: KOR_AUTO_DN: ").size());
}

// The run's forced border reaches the step's in-memory field integration:
// the cavity's grid alone would keep the whole grid.
TEST_F(HModeCalculation, ForcedBorderOfTheSettingsKeepsOnlyTheFrame) {
  // One run without and one with the forced border, each in its own folder ("whole", "border").
  for (const bool force : {false, true}) {
    RunSettings settings = settings_;
    settings.forceBorder = force;
    CKorVXHRectNodeH calc(quiet_, settings);
    calc.LoadStep(Task(force ? "border" : "whole").string(), 1);
    calc.Run();
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
    EXPECT_EQ(calc.GetOutput()->GetFieldIntegrated()->IsBorderStorage(), force ? 1 : 0) << force;
  }
}

TEST_F(HModeCalculation, StopDuringPreparationPreparesAgain) {
  StoppingHost host;
  CKorVXHRectNodeH calc(host, settings_);
  host.calc = &calc;
  // This text comes during preparation, so the stop leaves nT at 0 and IsPrepared false. The next
  // Run must prepare from the start.
  host.stopAt = "Set node admitance";
  calc.LoadStep(Task("stopped").string(), 1);
  calc.Run();
  EXPECT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_FALSE(calc.IsPrepared());
  EXPECT_EQ(calc.GetNT(), 0);
  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_GE(calc.GetNT(), calc.GetNTmax());
}

}  // namespace
