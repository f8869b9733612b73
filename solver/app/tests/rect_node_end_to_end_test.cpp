// The X-mode calculation object driven by the task document on the calling
// thread, over small task files: result files, signal-file layout, S-matrix
// read back, and the physics of a matched line.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/services/solver_services.h"
#include "foundation/smatrix/smatrix_file_reader.h"
#include "solver/app/console_host.h"
#include "solver/app/solvix_doc.h"
#include "solver/app/tests/calculation_test_support.h"
#include "solver/core/calculation/rect_node.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ReadAll;

// Lines of a file split at CR LF (the signal file's line end).
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

class RectNodeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServicesForTest();
    SetConsoleOutputForTest(&console_);
    SetAutoRun();  // console lines are written in batch mode only
    dir_ = fs::path(KOR_TEST_TMP_DIR) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetConsoleOutputForTest(nullptr);
    ResetServicesForTest();
  }
  fs::path CopyTask(const std::string& name) {
    const fs::path target = dir_ / name;
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / name, target);
    return target;
  }
  // Runs every step of the task through the document; returns the result code.
  int RunAll(const fs::path& task) {
    kor::core::RunSettings settings;
    settings.autoRun = true;  // as the batch program: no wait for a viewer
    CSolvix_HDoc doc(MakeXModeCalculation(host_, settings));
    doc.SetPathName(task.string());
    doc.RunAll();
    errorText_ = doc.GetSolverMessage();
    return GetRunResult();
  }

  ConsoleHost host_;
  std::string console_;
  std::string errorText_;
  fs::path dir_;
};

TEST_F(RectNodeEndToEnd, MatchedLineWritesItsFilesAndTransmitsEverything) {
  const fs::path task = CopyTask("matched_line.tpl");
  ASSERT_EQ(RunAll(task), 0) << errorText_ << "\n" << console_;
  EXPECT_EQ(errorText_, "Error:no");

  for (const char* ending : {".t", ".ex", ".tt", ".s"})
    EXPECT_TRUE(fs::exists(dir_ / (std::string("matched_line") + ending))) << ending;

  // Signal file: the five head lines, the port lines, then one line per
  // step of time. dT = DELTA * 2.358654336633344e-9 s/m; nTmax = 2 ns / dT
  // truncated, and the loop runs whole turns of four steps of time.
  const std::vector<std::string> lines = CrLfLines(ReadAll(dir_ / "matched_line.t"));
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 ");
  EXPECT_EQ(lines[1], "!File name " + (dir_ / "matched_line.t").string());
  EXPECT_EQ(lines[2], "#KOR_GROTS_Freq 1e+10");
  EXPECT_EQ(lines[3], "#KOR_GROTS_InpNum -2");
  EXPECT_EQ(lines[4], "!nT\tnBlock\tUp\tUo");
  EXPECT_EQ(lines[5], "#KOR_GROTS_Wideband 0");
  EXPECT_EQ(lines[6].rfind("#KOR_GROTS_Port 1 0.0005 ", 0), 0u) << lines[6];
  EXPECT_EQ(lines[7].rfind("#KOR_GROTS_Port 2 0.0005 ", 0), 0u) << lines[7];
  const double dT = 0.5e-3 * 2.358654336633344e-9;
  const int nTmax = static_cast<int>(2e-9 / dT);
  const int expectedLines = (nTmax + 3) / 4 * 4;
  const size_t timeLines = lines.size() - 8;
  EXPECT_EQ(timeLines, static_cast<size_t>(expectedLines));
  for (size_t i = 8; i < lines.size(); i += 97) {
    std::istringstream line(lines[i]);
    int nT = -1, block1 = 0, block2 = 0;
    double t = -1, up1, uo1, up2, uo2;
    line >> nT >> t >> block1 >> up1 >> uo1 >> block2 >> up2 >> uo2;
    ASSERT_FALSE(line.fail()) << lines[i];
    EXPECT_EQ(nT, static_cast<int>(i - 8));
    EXPECT_NEAR(t, nT * dT, 1e-6 * dT * (nT + 1));
    EXPECT_EQ(block1, 1);
    EXPECT_EQ(block2, 2);
  }

  // S-matrix: one record at 10 GHz, the column of input 1. A uniform,
  // lossless line between matched ports passes the power on: S21 near 1,
  // S11 small (what remains is the ports' own mismatch to the discrete
  // mode), and no power is lost: |S11|^2 + |S21|^2 = 1.
  SMatrixFileContents s;
  ASSERT_EQ(s.Read((dir_ / "matched_line.s").string()), 0);
  ASSERT_EQ(s.recordCount(), 1);
  EXPECT_NEAR(s.frequency(0), 1e10, 1.0);
  const std::complex<double>* m = s.matrix(0);
  const double s11 = std::abs(m[0]);
  const double s21 = std::abs(m[s.head(0).dimension]);
  EXPECT_LT(s11, 0.15) << "S11 " << s11 << " S21 " << s21;
  EXPECT_NEAR(s21, 1.0, 0.05) << "S11 " << s11 << " S21 " << s21;
  EXPECT_NEAR(s11 * s11 + s21 * s21, 1.0, 0.03) << "S11 " << s11 << " S21 " << s21;
}

// The step's melody plays after its results are on disk: a stop there
// stands for a SIGTERM that came after the last step's files were written.
class StopAtTheMelodyHost : public ConsoleHost {
 public:
  void PlayMelody(const std::vector<int>&) override {
    if (doc) doc->ClearBusy();
  }
  CSolvix_HDoc* doc = nullptr;
};

TEST_F(RectNodeEndToEnd, AStopAfterTheLastStepsFilesWereWrittenReportsTheRunCalculated) {
  const fs::path task = CopyTask("matched_line.tpl");
  StopAtTheMelodyHost host;
  kor::core::RunSettings settings;
  settings.autoRun = true;
  CSolvix_HDoc doc(MakeXModeCalculation(host, settings));
  host.doc = &doc;
  doc.GetSolver().GetOutput()->SetSound(1);  // kept across the step's load
  doc.SetPathName(task.string());
  doc.RunAll();
  EXPECT_EQ(GetRunResult(), 0) << console_;
  EXPECT_NE(console_.find("Step 1 of 1: done"), std::string::npos) << console_;
  EXPECT_NE(console_.find("RESULT 0: OK - all steps are calculated"), std::string::npos)
      << console_;
  EXPECT_EQ(console_.find("STOPPED"), std::string::npos) << console_;
  SMatrixFileContents s;
  EXPECT_EQ(s.Read((dir_ / "matched_line.s").string()), 0);
  EXPECT_EQ(s.recordCount(), 1);
}

TEST_F(RectNodeEndToEnd, TaskErrorEndsTheRunWithTheTaskFileText) {
  const fs::path task = dir_ / "broken.tpl";
  std::ofstream(task) << "#STEP\n#PARM\nX_MIN 0;\n#END_PARM\n#END_STEP\n#EOF\n";
  EXPECT_EQ(RunAll(task), 1);
  EXPECT_NE(console_.find("ERROR in .tpl"), std::string::npos) << console_;
  EXPECT_NE(console_.find("RESULT 1"), std::string::npos) << console_;
}

}  // namespace
