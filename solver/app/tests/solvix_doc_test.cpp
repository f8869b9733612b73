/*
 * Tests CSolvix_HDoc's step loop against ScriptedCalculation, which loads, runs, fails or stops
 * each step as scripted. The tests check three things: the console lines with their "[program] "
 * prefix stripped, the process run result, and which steps ran or got zero columns. The fixture
 * starts each test from fresh services with a captured console. NextProcess repeats that inside a
 * test, because each process prints only one RESULT line. Stops arrive through ClearBusy from
 * three places: inside a step's Run (onStop), from a status sink reacting to pane text, or from
 * the test thread between StartRunAll and WaitForWorker.
 */
#include "solver/app/solvix_doc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <thread>

#include "foundation/services/solver_services.h"
#include "platform/tests/wait_until.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

namespace {

// What a scripted step does when it is loaded or run.
struct ScriptedStep {
  // The text becomes the calculation's error, which the document reads through HasError and
  // GetErrorText.
  std::string loadError;  // non-empty: LoadStep fails
  std::string runError;   // non-empty: Run fails
  bool stopDuringRun = false;
  bool throwBadAlloc = false;
  // Values 0 and -1 make the summary leave zeros unmentioned; 1 makes it name them.
  int zeroColumns = 1;  // result of WriteZeroSMatrixColumns
};

// Each step is driven by its entry in steps. CountSteps and LoadStep clear the error first, so
// each reports only its own failure, and every run and zero write is logged by step number.
class ScriptedCalculation : public StepCalculation {
 public:
  int stepCount = 0;
  std::string countError;
  // operator[] makes a default entry for any step not scripted, so such steps load and run
  // cleanly.
  std::map<int, ScriptedStep> steps;
  std::function<void()> onStop;  // how a "stop during run" reaches the document
  std::function<void()> duringRun;
  std::function<void()> duringCount;
  std::vector<int> runSteps, zeroSteps;

  // duringCount runs before the count is reported, which lets a test hold the worker inside
  // CountSteps.
  int CountSteps(const std::string&) override {
    if (duringCount) duringCount();
    error_.clear();
    if (!countError.empty()) error_ = countError;
    return stepCount;
  }
  void LoadStep(const std::string&, int step) override {
    error_.clear();
    // The step number is recorded before a possible throw, so frequency and zero-column logs refer
    // to that step.
    loaded_ = step;
    const ScriptedStep& s = steps[step];
    if (s.throwBadAlloc) throw std::bad_alloc();
    if (!s.loadError.empty()) error_ = s.loadError;
  }
  void Run() override {
    // running_ stays 1 while the hooks run, so a stop they send hits a step that is still running.
    running_ = 1;
    runSteps.push_back(loaded_);
    const ScriptedStep& s = steps[loaded_];
    if (s.stopDuringRun && onStop) onStop();
    if (duringRun) duringRun();
    // The run error is set after the stop hook, so a step can be both stopped and failed.
    if (!s.runError.empty()) error_ = s.runError;
    running_ = 0;
  }
  int HasError() const override { return !error_.empty(); }
  std::string GetErrorText() const override { return error_.empty() ? "Error:no" : error_; }
  int IsRunning() const override { return running_; }
  void ClearRunning() override { running_ = 0; }
  int IsInRun() const override { return 0; }
  // The frequency is 10 plus the step number: step 2 reports 12 GHz, as the expected lines show.
  double StepFrequencyInUnit() const override { return 10.0 + loaded_; }
  std::string FrequencyUnitName() const override { return "GHz"; }
  int WriteZeroSMatrixColumns() override {
    zeroSteps.push_back(loaded_);
    return steps[loaded_].zeroColumns;
  }
  CalcTimeLog& TimeLog() override { return log_; }
  kor::CKorVXH_IndanOutput* GetOutput() override { return &output_; }
  void ToggleTopologyOutput() override { ++topologySwitches_; }
  void ExportPattern() override {}

 private:
  std::string error_;
  int loaded_ = 0;
  int running_ = 0;
  CalcTimeLog log_;
  kor::CKorVXH_IndanOutput output_;
  int topologySwitches_ = 0;
};

class DocumentRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServicesForTest();  // one RESULT line per process: each test is a new one
    SetConsoleOutputForTest(&console_);
    SetAutoRun();
    // The document owns the calculation; calc_ is a raw pointer that stays valid until doc_ is
    // reset in TearDown.
    auto calc = std::make_unique<ScriptedCalculation>();
    calc_ = calc.get();
    doc_ = std::make_unique<CSolvix_HDoc>(std::move(calc));
    doc_->SetPathName("/tmp/task.tpl");
    // Clearing the document's busy flag is how a stop request reaches the run.
    calc_->onStop = [this] { doc_->ClearBusy(); };
  }
  void TearDown() override {
    // The document is destroyed while console_ is still the attached console.
    doc_.reset();
    SetConsoleOutputForTest(nullptr);
    ClearAutoRun();
  }
  // The console of a new process: each prints one RESULT line.
  void NextProcess() {
    console_.clear();
    ResetServicesForTest();
    SetAutoRun();
    SetConsoleOutputForTest(&console_);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < console_.size()) {
      size_t end = console_.find('\n', start);
      std::string line = console_.substr(start, end - start);
      // Drop the "[program] " prefix.
      size_t close = line.find("] ");
      // Lines without "] " are kept whole.
      lines.push_back(close == std::string::npos ? line : line.substr(close + 2));
      start = end + 1;
    }
    return lines;
  }
  std::string console_;
  ScriptedCalculation* calc_ = nullptr;
  std::unique_ptr<CSolvix_HDoc> doc_;
};

TEST_F(DocumentRun, CleanRunOfAllSteps) {
  calc_->stepCount = 2;
  doc_->RunAll();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Steps: 2", "Step 1 of 2: start", "Step 1 of 2: done",
                                      "Step 2 of 2: start", "Step 2 of 2: done",
                                      "RESULT 0: OK - all steps are calculated"}));
  EXPECT_EQ(GetRunResult(), 0);
  // After a full run the current step is the last one, 2.
  EXPECT_EQ(doc_->GetCurrentStep(), 2);
}

TEST_F(DocumentRun, NoStepIsATaskFileError) {
  calc_->stepCount = 0;
  doc_->RunAll();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"ERROR in .tpl: no #STEP to calculate (steps found: 0)",
                                      "RESULT 1: ERROR in .tpl file - calculation is not done"}));
  EXPECT_EQ(GetRunResult(), 1);
}

TEST_F(DocumentRun, CountErrorAndLoadErrorEndTheRun) {
  calc_->stepCount = 3;
  calc_->steps[2].loadError = "Error : bad line {X_MIN=}";
  doc_->RunAll();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Steps: 3", "Step 1 of 3: start", "Step 1 of 3: done",
                                      "ERROR in .tpl (step 2 of 3): Error : bad line {X_MIN=}",
                                      "RESULT 1: ERROR in .tpl file - calculation is not done"}));
  // Step 2 fails to load, so only step 1 runs and step 3 is never loaded.
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1}));

  NextProcess();
  calc_->countError = "Error : can't open";
  // FirstStep rewinds the current step left by the previous run.
  doc_->FirstStep();
  doc_->RunAll();
  EXPECT_EQ(Lines()[0], "ERROR in .tpl: Error : can't open");
  EXPECT_EQ(GetRunResult(), 1);
}

TEST_F(DocumentRun, FailedStepsGetZeroColumnsAndTheRunGoesOn) {
  calc_->stepCount = 5;
  calc_->steps[2].runError = "boom2";
  calc_->steps[4].runError = "boom4";
  // -1 from the zero write gives "zeros could not be written" instead of "is zeros".
  calc_->steps[4].zeroColumns = -1;
  doc_->RunAll();
  auto lines = Lines();
  EXPECT_EQ(lines[4],
            "ERROR in calculation (step 2 of 5, 12 GHz): boom2 - the S-matrix of this "
            "step is zeros in the .s");
  EXPECT_EQ(lines[8],
            "ERROR in calculation (step 4 of 5, 14 GHz): boom4 - zeros could not be "
            "written to the .s");
  EXPECT_EQ(lines[11],
            "Calculated with errors at 2 step(s): 2 (12 GHz), 4 (14 GHz) - the "
            "S-matrix there is zeros. First: Error at step 2 (12 GHz): boom2");
  EXPECT_EQ(lines[12], "RESULT 2: ERROR during calculation");
  // Zero columns are written only for the failed steps, 2 and 4.
  EXPECT_EQ(calc_->zeroSteps, (std::vector<int>{2, 4}));
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A step that fails before its .s exists (an output name that cannot be
// created) gets no zeros: the summary does not speak of them.
TEST_F(DocumentRun, SummarySpeaksOfZerosOnlyWhenTheyWereWritten) {
  struct Case {
    int zeroColumns;
    bool zerosNamed;
  };
  for (Case c : {Case{0, false}, Case{-1, false}, Case{1, true}}) {
    NextProcess();
    calc_->stepCount = 1;
    calc_->steps[1].runError = "Can't open output file /x";
    calc_->steps[1].zeroColumns = c.zeroColumns;
    doc_->FirstStep();
    doc_->RunAll();
    // The summary is the line just before RESULT.
    const std::string summary = Lines()[Lines().size() - 2];
    EXPECT_EQ(summary.find("Calculated with errors at 1 step(s): 1 (11 GHz)"), 0u) << summary;
    EXPECT_EQ(summary.find("zeros") != std::string::npos, c.zerosNamed) << summary;
    EXPECT_EQ(GetRunResult(), 2);
  }
}

TEST_F(DocumentRun, FailedStepListHoldsTenThenEllipsis) {
  struct Case {
    int failed;
    bool ellipsis;
  };
  // With 10 failures all are listed; with 12 the list stops after ten and ends with ", ...".
  for (Case c : {Case{10, false}, Case{12, true}}) {
    NextProcess();
    calc_->stepCount = c.failed;
    for (int s = 1; s <= c.failed; ++s) calc_->steps[s].runError = "e";
    doc_->FirstStep();
    doc_->RunAll();
    std::string summary = Lines()[Lines().size() - 2];
    EXPECT_EQ(summary.find("Calculated with errors at " + std::to_string(c.failed) +
                           " step(s): 1 (11 GHz), 2 (12 GHz)"),
              0u)
        << summary;
    EXPECT_EQ(summary.find(", 11 ("), std::string::npos);
    EXPECT_EQ(summary.find("10 (20 GHz)") != std::string::npos, true);
    EXPECT_EQ(summary.find(", ... - the S-matrix") != std::string::npos, c.ellipsis) << summary;
  }
}

TEST_F(DocumentRun, StopDuringAStepEndsWithResult3) {
  calc_->stepCount = 3;
  calc_->steps[2].stopDuringRun = true;
  doc_->RunAll();
  auto lines = Lines();
  EXPECT_EQ(lines[lines.size() - 2], "STOPPED at step 2 of 3");
  EXPECT_EQ(lines.back(), "RESULT 3: STOPPED - calculation is not finished");
  // Step 3 is never run after the stop in step 2.
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1, 2}));
}

// A stop right after the start stops that run, also one that comes before
// the worker has taken the document: the worker counts the steps only once
// the stop was sent, and no step is run; the result is 3. A stop before the
// start stops no later run.
TEST_F(DocumentRun, StopRightAfterTheStartStopsThatRun) {
  calc_->stepCount = 2;
  std::atomic<bool> sent{false};
  // CountSteps blocks until the stop has been sent, so the stop always comes before the worker
  // counts, whatever the thread timing.
  calc_->duringCount = [&sent] {
    kor::test::WaitUntil([&sent] { return sent.load(); }, kor::test::kWaitBound,
                         std::chrono::milliseconds(1));
  };
  // The check is repeated 20 times to cover different interleavings of the worker and this thread.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    NextProcess();
    calc_->runSteps.clear();
    sent = false;
    doc_->FirstStep();
    doc_->StartRunAll();
    doc_->ClearBusy();
    sent = true;
    doc_->WaitForWorker();
    EXPECT_EQ(GetRunResult(), 3);
    EXPECT_TRUE(calc_->runSteps.empty());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Steps: 2", "STOPPED before step 1 of 2",
                                        "RESULT 3: STOPPED - calculation is not finished"}));
  }

  NextProcess();
  doc_->FirstStep();
  // A stop sent before StartRunAll is overwritten by the start, so this run finishes with result
  // 0.
  doc_->ClearBusy();
  doc_->StartRunAll();
  doc_->WaitForWorker();
  EXPECT_EQ(GetRunResult(), 0);
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1, 2}));
}

// A stop that arrives between two steps (here: while pane 0 shows the end
// of step 1) ends the run before the next step is loaded.
class StopOnPaneText : public platform::StatusSink {
 public:
  StopOnPaneText(CSolvix_HDoc& doc, std::string text) : doc_(doc), text_(std::move(text)) {}
  void SetPaneText(int pane, const std::string& text, bool) override {
    // The stop is sent once pane 0 shows the configured text, which here is the end of step 1.
    if (pane == 0 && text == text_) doc_.ClearBusy();
  }

 private:
  CSolvix_HDoc& doc_;
  std::string text_;
};

TEST_F(DocumentRun, StopBetweenStepsEndsBeforeTheNextStep) {
  calc_->stepCount = 3;
  StopOnPaneText sink(*doc_, "Finish step 1");
  // The sink gets the pane texts only while set as main frame; it is unset before it goes out of
  // scope.
  SetMainFrame(&sink);
  doc_->RunAll();
  SetMainFrame(nullptr);
  auto lines = Lines();
  EXPECT_EQ(lines[lines.size() - 2], "STOPPED before step 2 of 3");
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1}));
  EXPECT_EQ(GetRunResult(), 3);
}

TEST_F(DocumentRun, StopDuringAFailingStepStillWritesZeros) {
  calc_->stepCount = 3;
  calc_->steps[2].stopDuringRun = true;
  calc_->steps[2].runError = "diverged";
  doc_->RunAll();
  auto lines = Lines();
  EXPECT_EQ(lines[lines.size() - 2], "STOPPED at step 2 of 3");
  // The stopped step still gets zero columns because it also failed.
  EXPECT_EQ(calc_->zeroSteps, (std::vector<int>{2}));
  EXPECT_EQ(GetRunResult(), 3);
}

TEST_F(DocumentRun, ExceptionOutOfTheStepLoopGivesResult2) {
  calc_->stepCount = 2;
  // bad_alloc thrown from LoadStep of step 2 escapes the step loop.
  calc_->steps[2].throwBadAlloc = true;
  doc_->RunAll();
  auto lines = Lines();
  EXPECT_EQ(lines[lines.size() - 2], "ERROR in calculation (step 2): not enough memory");
  EXPECT_EQ(GetRunResult(), 2);
  // The busy flag is cleared even when the run ends by an exception.
  EXPECT_FALSE(doc_->IsBusy());
}

TEST_F(DocumentRun, RunWhileBusyDoesNothing) {
  calc_->stepCount = 1;
  // The nested RunAll comes while the document is busy and is ignored: one step runs and only four
  // lines print (Steps, start, done, RESULT).
  calc_->duringRun = [this] { doc_->RunAll(); };  // a second Run pressed meanwhile
  doc_->RunAll();
  EXPECT_EQ(calc_->runSteps.size(), 1u);
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(DocumentRun, WorkerRunsAndASecondRunStartsAtTheCurrentStep) {
  calc_->stepCount = 2;
  doc_->StartRunAll();
  doc_->WaitForWorker();
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1, 2}));
  doc_->StartRunAll();
  doc_->WaitForWorker();
  // The second run starts at the current step 2, so step 2 runs again.
  EXPECT_EQ(calc_->runSteps, (std::vector<int>{1, 2, 2}));
}

// Pane 0 as the user sees it: the last text of each run.
class LastPaneText : public platform::StatusSink {
 public:
  void SetPaneText(int pane, const std::string& text, bool) override {
    if (pane == 0) last = text;
  }
  std::string last;
};

// Run Step ends with what happened to the step: its error as Run shows it
// (and the zero columns), a finish, or the stop.
TEST_F(DocumentRun, RunStepShowsHowTheStepEnded) {
  struct Case {
    const char* what;
    ScriptedStep step;
    std::string pane0;
    std::vector<int> zeroSteps;
  };
  ScriptedStep failing;
  failing.runError = "S-matrix: nPoint is 0 ( <=5 )";
  ScriptedStep stopped;
  stopped.stopDuringRun = true;
  const Case cases[] = {
      {"failed", failing, "Error at step 1 (11 GHz): S-matrix: nPoint is 0 ( <=5 )", {1}},
      {"clean", ScriptedStep{}, "Finish step 1", {}},
      {"stopped", stopped, "User cancel run step 1 thread", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calc_->stepCount = 1;
    calc_->steps[1] = c.step;
    calc_->zeroSteps.clear();
    // ReadStepData loads step 1 so that RunStep has a step to run.
    doc_->ReadStepData();
    LastPaneText sink;
    SetMainFrame(&sink);
    doc_->RunStep();
    SetMainFrame(nullptr);
    EXPECT_EQ(sink.last, c.pane0);
    EXPECT_EQ(calc_->zeroSteps, c.zeroSteps);
  }
}

TEST_F(DocumentRun, RunStepAfterAFailedLoadRunsNothing) {
  calc_->stepCount = 1;
  calc_->steps[1].loadError = "Error: very big step number";
  // A failed load leaves RunStep with nothing to run, and nothing is printed to the console.
  doc_->ReadStepData();
  doc_->RunStep();
  EXPECT_TRUE(calc_->runSteps.empty());
  EXPECT_TRUE(console_.empty());
}

}  // namespace
