// The calculation-time report against hand-written texts.

#include "solver/app/time_report/time_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "solver/app/time_report/time_report_file.h"

using namespace kor::app;
using kor::core::CalcTimeLog;
using kor::core::StepPhase;
using kor::core::StepTiming;

namespace {

// The report's lines end with CR LF; the expected files are written with LF.
std::string WithCrLf(const std::string& text) {
  // Inserts a CR before each LF, so "a\nb" becomes "a\r\nb"; the input is expected to hold bare LF
  // only.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ReadExpected(const char* name) {
  // Binary mode keeps the stream from translating line ends before WithCrLf adds the CR bytes.
  std::ifstream file(std::string(KOR_TEST_DATA_DIR) + "/time_report/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return WithCrLf(text.str());
}

// Fixes every value the report takes from the clock and the machine, so the output can be compared
// byte for byte. The sizes count in binary units: 16 * 1073741824 bytes is 16 GiB and 300 *
// 1048576 is 300 MiB.
ReportInputs FixedInputs() {
  ReportInputs inputs;
  inputs.nowTicks = 9000;
  inputs.now = {2026, 12, 13, 10, 22, 5, 0};
  inputs.buildDate = "Dec 13 2026";
  inputs.computer.name = "testhost";
  inputs.computer.processor = "Test CPU @ 1.00GHz";
  inputs.computer.logicalProcessors = 8;
  inputs.computer.installedBytes = 16.0 * 1073741824;
  inputs.computer.availableBytes = 6.5 * 1073741824;
  inputs.peakMemoryBytes = 300.0 * 1048576;
  return inputs;
}

// A log counting milliseconds: step 1 finished, step 2 running.
void FillTwoStepLog(CalcTimeLog& log) {
  // A frequency of 1000 makes one tick one millisecond, so the 150 preprocessing ticks are 0.15 s
  // and runStart 1000 is 1 s.
  log.timerFrequency = 1000;
  log.kernelName = "Solvixar_X (kor_vxx)";
  log.projectPath = "/w/model.tpl";
  log.preprocessingTicks = 150;
  log.runStart = 1000;
  log.runAllInProgress = 1;
  log.lastRunWasRunAll = 1;
  // User and kernel time add up to 5 s of processor time, which the finished-run test sets against
  // 7 s of wall time.
  log.userSeconds = 4.5;
  log.kernelSeconds = 0.5;
  log.runStartTime = {2026, 12, 13, 10, 20, 0, 0};

  StepTiming first;
  first.step = 1;
  first.nX = 100;
  first.nY = 50;
  first.nodes = 5000;
  first.blocks = 3;
  first.epsFilesRead = 2;
  first.timeStepsTotal = 1000;
  first.timeStepsDone = 1000;
  first.dt = 1e-12;
  first.delta = 0.0005;
  first.state = kor::core::kStepFinished;
  first.startTime = {2026, 12, 13, 10, 20, 30, 0};
  const std::pair<StepPhase, int64_t> ticks[] = {{StepPhase::PreviousStepRelease, 10},
                                                 {StepPhase::Preprocessor, 200},
                                                 {StepPhase::SectionReading, 40},
                                                 {StepPhase::OutputFilesSetup, 30},
                                                 {StepPhase::GridAllocation, 20},
                                                 {StepPhase::BlocksOnGrid, 500},
                                                 {StepPhase::EpsFileBlocks, 100},
                                                 {StepPhase::AdmittanceConversion, 50},
                                                 {StepPhase::PortPhase, 1000},
                                                 {StepPhase::NodePass, 3000},
                                                 {StepPhase::BlockNodes, 400},
                                                 {StepPhase::SignalFileWrites, 100},
                                                 {StepPhase::StatusTexts, 50},
                                                 {StepPhase::LoopTotal, 4600},
                                                 {StepPhase::SMatrix, 50},
                                                 {StepPhase::StepTotal, 5300}};
  // Ticks returns a reference into the step's per-phase counts, so assigning through it stores the
  // count.
  for (const auto& [phase, count] : ticks) first.Ticks(phase) = count;
  log.finished.push_back(first);

  // The current step has no timeStepsDone and is in the running state, so the report prints it
  // with running marks after the finished step 1.
  log.current.step = 2;
  log.current.nX = 10;
  log.current.nY = 10;
  log.current.nodes = 100;
  log.current.timeStepsTotal = 500;
  log.current.dt = 2e-12;
  log.current.delta = 0.001;
  log.current.state = kor::core::kStepRunning;
  log.current.startTime = {2026, 12, 13, 10, 21, 0, 0};
  log.current.computeText = "GPU: test card";
}

}  // namespace

TEST(TimeReport, TwoStepsOneRunningMatchTheHandWrittenReport) {
  CalcTimeLog log;
  FillTwoStepLog(log);
  EXPECT_EQ(BuildTimeReport(log, FixedInputs()), ReadExpected("two_steps.txt"));
}

TEST(TimeReport, EmptyLogGivesHeaderZeroSummaryAndTotals) {
  CalcTimeLog log;
  log.kernelName = "Solvixar_H (kor_vxh)";
  log.projectPath = "t.tpl";
  ReportInputs inputs = FixedInputs();
  // With no peak memory value, the expected empty report has no memory figure.
  inputs.peakMemoryBytes.reset();
  EXPECT_EQ(BuildTimeReport(log, inputs), ReadExpected("empty_log.txt"));
}

TEST(TimeReport, FinishedRunShowsNoRunningMarks) {
  CalcTimeLog log;
  FillTwoStepLog(log);
  // The run is marked finished and given a wall time of 7000 ticks, 7 s, and step 2 is finished
  // too but is not in the finished list.
  log.runAllInProgress = 0;
  log.runWallTicks = 7000;
  log.current.state = kor::core::kStepFinished;
  const std::string text = BuildTimeReport(log, FixedInputs());
  // Only the finished list: the current record is not repeated.
  EXPECT_EQ(text.find(" STEP 2 "), std::string::npos);
  EXPECT_EQ(text.find("RUNNING"), std::string::npos);
  EXPECT_EQ(text.find("(running)"), std::string::npos);
  EXPECT_NE(text.find("Run started        : 2026-12-13 10:20:00 (Run all)\r\n"), std::string::npos);
  EXPECT_NE(text.find("   CPU / wall = 71.4 % "), std::string::npos);  // 5 s of 7 s
}

TEST(TimeReport, FileNameStripsOnlyTheFileNamesExtension) {
  struct Case {
    const char* path;
    const char* kernel;
    const char* name;
  };
  // Only the last extension of the file name is removed, as with "a.b.tpl" becoming "a.b". A dot
  // in a folder name, as in "/home/a.b/model", stays untouched. A name that is only ".tpl" is kept
  // whole. The letter after "timing_" follows the kernel name, X or H.
  const Case cases[] = {
      {"w/model.tpl", "Solvixar_X (kor_vxx)", "w/model.timing_X_linux64.txt"},
      {"w/model.tpl", "Solvixar_H (kor_vxh)", "w/model.timing_H_linux64.txt"},
      {"w/model", "Solvixar_X (kor_vxx)", "w/model.timing_X_linux64.txt"},
      {"/home/a.b/model", "Solvixar_X (kor_vxx)", "/home/a.b/model.timing_X_linux64.txt"},
      {"w/.tpl", "Solvixar_X (kor_vxx)", "w/.tpl.timing_X_linux64.txt"},
      {".tpl", "Solvixar_X (kor_vxx)", ".tpl.timing_X_linux64.txt"},
      {"a.b.tpl", "Solvixar_X (kor_vxx)", "a.b.timing_X_linux64.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetTimeReportFileName(c.path, c.kernel), c.name) << c.path;
}

TEST(TimeReport, DurationsRoundToMilliseconds) {
  // Values are rounded to milliseconds before they are split into fields. For example, 59.9996
  // carries into the minute and gives 0:01:00.000, -0.0004 rounds to zero yet keeps its minus
  // sign, and 360000 s prints as 100 hours without wrapping at 24.
  const std::pair<double, const char*> cases[] = {
      {3723.4567, "1:02:03.457"}, {-0.0004, "-0:00:00.000"}, {0, "0:00:00.000"},
      {59.9996, "0:01:00.000"},   {-61.5, "-0:01:01.500"},   {360000, "100:00:00.000"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

TEST(TimeReport, PhaseLineDropsThePercentWithoutAStepTotal) {
  // The percent is 1.5 / 6 = 25.00 %; with a step total of 0 the column is left off instead of
  // dividing by zero.
  EXPECT_EQ(FormatPhaseLine("X1 name", 1.5, 6),
            "   X1 name                                                0:00:01.500       1.500000"
            "   25.00 %\r\n");
  EXPECT_EQ(FormatPhaseLine("X1 name", 1.5, 0),
            "   X1 name                                                0:00:01.500       1.500000"
            "\r\n");
}

TEST(TimeReport, DistributionFileCounts) {
  TimeLogSnapshot log;
  StepTiming step;
  step.step = 1;
  struct Case {
    int written, read;
    const char* line;
  };
  // Both counts at zero give "not used"; otherwise both numbers are printed, even when one of them
  // is zero.
  for (const Case& c :
       {Case{0, 0, " Distribution files (.eps): not used\r\n"},
        Case{0, 2, " Distribution files (.eps): written by 0 block(s), read by 2 block(s)\r\n"},
        Case{3, 0, " Distribution files (.eps): written by 3 block(s), read by 0 block(s)\r\n"}}) {
    step.epsFilesWritten = c.written;
    step.epsFilesRead = c.read;
    EXPECT_NE(FormatStepTiming(log, step, "--").find(c.line), std::string::npos) << c.line;
  }
}

TEST(TimeReport, SnapshotTakesTheCurrentStepOnlyWhileItRunsOrAlone) {
  struct Case {
    int finishedSteps;
    int currentStep;
    int currentState;
    size_t steps;
  };
  // The current step is added after the finished ones while it runs. When it is finished or
  // stopped, it is used only if the finished list is empty. A not-run step 0 adds nothing.
  const Case cases[] = {{1, 2, kor::core::kStepRunning, 2},
                        {1, 1, kor::core::kStepFinished, 1},
                        {0, 1, kor::core::kStepStopped, 1},
                        {0, 0, kor::core::kStepNotRun, 0}};
  for (const Case& c : cases) {
    CalcTimeLog log;
    for (int i = 0; i < c.finishedSteps; ++i) log.finished.push_back(StepTiming{});
    log.current.step = c.currentStep;
    log.current.state = c.currentState;
    EXPECT_EQ(TakeTimeLogSnapshot(log, 0).steps.size(), c.steps);
  }
}

TEST(TimeReport, ReportFileIsWrittenBesideTheTaskAndOverwritten) {
  const std::filesystem::path folder = std::filesystem::path(KOR_TEST_TMP_DIR) / "report_file";
  std::filesystem::create_directories(folder);
  CalcTimeLog log;
  FillTwoStepLog(log);
  log.projectPath = (folder / "model.tpl").string();
  const std::string expected = (folder / "model.timing_X_linux64.txt").string();
  // The 100000-byte old file is longer than the report, so a write that overwrote in place would
  // leave a tail behind.
  ASSERT_TRUE(WriteTextFile(expected, platform::files::kTimeReportX, std::string(100000, 'x')));
  EXPECT_EQ(WriteTimeReportFile(log, FixedInputs()), expected);
  std::ifstream file(expected, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // The longer old file is replaced whole.
  EXPECT_EQ(text.str(), BuildTimeReport(log, FixedInputs()));

  log.projectPath = (folder / "missing_folder" / "model.tpl").string();
  // An empty name reports that the file could not be written, here because the folder does not
  // exist.
  EXPECT_EQ(WriteTimeReportFile(log, FixedInputs()), "");
}
