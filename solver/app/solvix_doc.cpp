/*
 * Runs a task's steps on one worker thread at a time and keeps the flags that let another thread
 * stop them. StartWorker launches RunAll or RunStep. RunAll resets the time log and wraps
 * RunAllSteps so that an exception becomes result 2, then records the times, writes the time
 * report and, in a batch run, prints the RESULT line. RunAllSteps claims busy_ through ClaimBusy
 * and tests it before each load, before each Run and after it, so a ClearBusy from another thread
 * ends the loop at the next test. stages_ grows at each stage, so Progress keeps moving while a
 * run winds down.
 */
#include "solver/app/solvix_doc.h"

#include <exception>
#include <new>

#include "foundation/services/solver_services.h"
#include "platform/c_locale.h"
#include "solver/app/time_report/time_report_file.h"

using namespace kor;
using namespace kor::core;

namespace kor::app {

namespace {

// At most this many failed steps are named in the summary: a run with 12 failed steps lists the
// first 10 and adds ", ...".
constexpr int kMaxListedFailedSteps = 10;

void Pane0(const std::string& text) {
  SetStatusPane0(text);
}

}  // namespace

CSolvix_HDoc::CSolvix_HDoc(std::unique_ptr<StepCalculation> solver) : solver_(std::move(solver)) {}

// ClearBusy comes first so that a running worker sees its flags cleared and ends at its next test;
// the join alone would wait for the whole run.
CSolvix_HDoc::~CSolvix_HDoc() {
  ClearBusy();
  WaitForWorker();
}

// stopAsked_ is set before busy_ is cleared, so a worker whose ClaimBusy takes busy_ after this
// still finds stopAsked_ and drops the claim; a stop that races the start is not lost.
void CSolvix_HDoc::ClearBusy() {
  stopAsked_ = true;
  busy_ = 0;
  solver_->ClearRunning();
}

// Leaves stopAsked_ as it is and does nothing once the worker has ended, so a later start is not
// stopped by it.
void CSolvix_HDoc::RepeatStop() {
  if (stopAsked_ && workerActive_) {
    busy_ = 0;
    solver_->ClearRunning();
  }
}

// Returns true also when a stop was asked. busy_ then goes back to 0, so the body runs to its
// first busy_ test and reports the run stopped (in RunAllSteps "STOPPED before step N", result 3).
// It returns false only when another body already holds busy_.
bool CSolvix_HDoc::ClaimBusy() {
  if (busy_.exchange(1)) return false;
  if (stopAsked_) busy_ = 0;
  return true;
}

// The joinable test makes a second call, or a call with no worker started, return at once.
void CSolvix_HDoc::WaitForWorker() {
  if (worker_.joinable()) worker_.join();
}

// Refused while any run is busy or calculating. The join that follows then only waits for an ended
// worker's last notice; it is needed because assigning to a still joinable std::thread ends the
// program.
void CSolvix_HDoc::StartWorker(void (CSolvix_HDoc::*body)()) {
  if (IsBusy() || IsCalculating()) return;
  WaitForWorker();
  // stopAsked_ is reset before the thread exists, so only stops after this start count;
  // workerActive_ is set before the thread so IsBusy is true at once.
  stopAsked_ = false;
  workerActive_ = true;
  worker_ = std::thread([this, body] {
    // Tested again on the worker: a body that began on the current thread in the meantime makes
    // this worker run nothing.
    if (!busy_ && !solver_->IsRunning() && !IsCalculating()) (this->*body)();
    workerActive_ = false;
    if (workerNotice_) workerNotice_();
  });
  if (workerNotice_) workerNotice_();
}

void CSolvix_HDoc::StartRunAll() {
  StartWorker(&CSolvix_HDoc::RunAll);
}

void CSolvix_HDoc::StartRunStep() {
  StartWorker(&CSolvix_HDoc::RunStep);
}

// Blocks the caller until the worker has ended.
void StopCalculation(CSolvix_HDoc& doc) {
  SetClosing();
  doc.ClearBusy();
  doc.WaitForWorker();
}

// Returns at once while a body holds busy_. Otherwise the time log is reset under its lock so that
// readers see one run's values, with -1 meaning no CPU times yet.
void CSolvix_HDoc::RunAll() {
  if (busy_) return;
  if (IsAutoRun()) OweResultLine();
  CalcTimeLog& log = solver_->TimeLog();
  {
    std::lock_guard<std::mutex> lock(log.lock);
    log.finished.clear();
    log.preprocessingTicks = 0;
    log.runWallTicks = 0;
    log.runStart = NowTicks();
    log.runStartTime = LocalTime::Now();
    log.userSeconds = -1;
    log.kernelSeconds = -1;
    log.lastRunWasRunAll = 1;
    log.runAllInProgress = 1;
  }
  // Exceptions from the steps become result 2; busy_ is cleared here because RunAllSteps did not
  // reach its own clearing.
  try {
    RunAllSteps();
    ++stages_;
  } catch (const std::bad_alloc&) {
    ConsolePrintf("ERROR in calculation (step %d): not enough memory", currentStep_.load());
    Pane0("Error: not enough memory");
    SetRunResult(2);
    busy_ = 0;
  } catch (const std::exception& e) {
    std::string message = std::string(e.what()).substr(0, 511);
    ConsolePrintf("ERROR in calculation (step %d): exception: %s", currentStep_.load(),
                  message.c_str());
    Pane0("Error: exception in calculation");
    SetRunResult(2);
    busy_ = 0;
  } catch (...) {
    ConsolePrintf("ERROR in calculation (step %d): unknown exception", currentStep_.load());
    Pane0("Error: exception in calculation");
    SetRunResult(2);
    busy_ = 0;
  }
  {
    std::lock_guard<std::mutex> lock(log.lock);
    log.runWallTicks = NowTicks() - log.runStart;
    log.runAllInProgress = 0;
    double user = -1, kernel = -1;
    // These are the CPU times of the worker thread; when they cannot be read, the -1 values from
    // the reset stay.
    if (CurrentThreadTimes(user, kernel)) {
      log.userSeconds = user;
      log.kernelSeconds = kernel;
    }
  }
  // stages_ moves before and after the report, so a stop's watch sees progress while the file is
  // written.
  if (IsTimeReportOn()) {
    ++stages_;
    // A report that cannot be written costs the run nothing but a warning.
    std::string failure;
    // A warning is printed only when the returned path is empty and a failure text was given.
    if (WriteTimeReportFile(log, CurrentReportInputs(), &failure).empty() && !failure.empty())
      ConsolePrintf("WARNING: %s", failure.c_str());
    ++stages_;
  }
  if (IsAutoRun()) {
    PrintResultLine();
    // A batch run closes its main window when it succeeded, or when close-always was given.
    if (GetRunResult() == 0 || IsBatchCloseAlways()) PostCloseToMainWindow();
  }
}

std::string CSolvix_HDoc::StepErrorText(int step) const {
  return platform::FormatC("Error at step %d (%lg %s): %s", step, solver_->StepFrequencyInUnit(),
                           solver_->FrequencyUnitName().c_str(), solver_->GetErrorText().c_str());
}

// WriteZeroSMatrixColumns gives more than 0 when zeros were written, less than 0 when writing
// failed and 0 when nothing was written; the suffix names the first two cases. firstError is set
// only for errorCount 0, since the caller counts the step afterwards. Failures at steps 3 and 7
// give failedList "3 (f u), 7 (f u)", with each step's frequency and unit.
bool CSolvix_HDoc::ReportFailedStep(int step, int count, std::string& firstError,
                                    std::string& failedList, int errorCount) {
  int zeros = solver_->WriteZeroSMatrixColumns();
  const char* suffix = zeros > 0   ? " - the S-matrix of this step is zeros in the .s"
                       : zeros < 0 ? " - zeros could not be written to the .s"
                                   : "";
  double freq = solver_->StepFrequencyInUnit();
  std::string unit = solver_->FrequencyUnitName();
  std::string error = solver_->GetErrorText();
  ConsolePrintf("ERROR in calculation (step %d of %d, %lg %s): %s%s", step, count, freq,
                unit.c_str(), error.c_str(), suffix);
  std::string pane = StepErrorText(step);
  Pane0(pane);
  if (errorCount == 0) firstError = pane;
  if (errorCount < kMaxListedFailedSteps) {
    failedList += platform::FormatC("%s%d (%lg %s)", failedList.empty() ? "" : ", ", step, freq,
                                    unit.c_str());
  }
  return zeros > 0;
}

// The result is 0 when all steps are done, 1 for an error in the task file, 2 when some steps
// failed and 3 when stopped; it is set once at the end.
void CSolvix_HDoc::RunAllSteps() {
  if (!ClaimBusy()) return;
  SetLastRunMessage("");
  std::string firstError, failedList;
  int errorCount = 0;
  int zeroStepCount = 0;  // failed steps whose zeros were written to a .s
  int result = 0;

  // Each stop that goes through this lambda moves stages_ and puts the cancel text in the pane.
  auto stopped = [&](const char* consoleFormat, int step, int count) {
    ++stages_;
    Pane0(platform::FormatC("User cancel run step %d thread", step));
    ConsolePrintf(consoleFormat, step, count);
    result = 3;
  };

  // Time spent counting steps counts as preprocessing in the time log.
  int64_t countStart = NowTicks();
  int count = solver_->CountSteps(path_);
  solver_->TimeLog().preprocessingTicks += NowTicks() - countStart;

  if (solver_->HasError()) {
    ConsolePrintf("ERROR in .tpl: %s", solver_->GetErrorText().c_str());
    result = 1;
  } else if (count < currentStep_) {
    ConsolePrintf("ERROR in .tpl: no #STEP to calculate (steps found: %d)", count);
    result = 1;
  } else {
    ConsolePrintf("Steps: %d", count);
    bool ended = false;
    // The loop starts at the current step and stores each step it reaches, so a stopped run leaves
    // currentStep_ at the step where it stopped and a later run begins there.
    for (int step = currentStep_; step <= count && !ended; ++step) {
      currentStep_ = step;
      if (!busy_) {
        stopped("STOPPED before step %d of %d", step, count);
        ended = true;
        break;
      }
      solver_->LoadStep(path_, step);
      if (solver_->HasError()) {
        ConsolePrintf("ERROR in .tpl (step %d of %d): %s", step, count,
                      solver_->GetErrorText().c_str());
        result = 1;
        ended = true;
        break;
      }
      Pane0(platform::FormatC("Start step %d", step));
      ConsolePrintf("Step %d of %d: start", step, count);
      if (!busy_) {
        stopped("STOPPED at step %d of %d", step, count);
        ended = true;
        break;
      }
      solver_->Run();
      ++stages_;
      if (solver_->HasError()) {
        // A failed step does not end the run: its zeros are written and the loop goes on. Only a
        // stop that came during the step ends the run, as stopped, with the step's error left in
        // the pane.
        if (ReportFailedStep(step, count, firstError, failedList, errorCount)) ++zeroStepCount;
        if (!busy_) {
          ConsolePrintf("STOPPED at step %d of %d", step, count);
          result = 3;
          ended = true;
          break;
        }
        ++errorCount;
        continue;
      }
      // A stop that came after the step's results were written whole
      // leaves the step calculated: the report says what is on disk.
      if (!busy_ && !solver_->StepResultsComplete()) {
        stopped("STOPPED at step %d of %d", step, count);
        ended = true;
        break;
      }
      Pane0(platform::FormatC("Finish step %d", step));
      ConsolePrintf("Step %d of %d: done", step, count);
    }
    // ended means a stop or a task error; only a loop that ran through to the end gets the summary
    // or the last run message.
    if (!ended) {
      if (errorCount > 0) {
        std::string summary = platform::FormatC(
            "Calculated with errors at %d step(s): %s%s%s. First: %s", errorCount,
            failedList.c_str(), errorCount > kMaxListedFailedSteps ? ", ..." : "",
            zeroStepCount > 0 ? " - the S-matrix there is zeros" : "", firstError.c_str());
        ConsolePrintf("%s", summary.c_str());
        Pane0(summary);
        result = 2;
      } else {
        std::string message = GetLastRunMessage();
        if (!message.empty()) Pane0(message);
        result = 0;
      }
    }
  }
  // busy_ is cleared last, so IsBusy stays true until the result is set.
  SetRunResult(result);
  busy_ = 0;
}

// Runs only the step already loaded by ReadStepData and skips it while the calculation holds an
// error. It sets no run result, and the outcome of writing the zero columns is not reported.
void CSolvix_HDoc::RunStep() {
  if (!ClaimBusy()) return;
  if (!busy_) {
    Pane0(platform::FormatC("User cancel run step %d thread", currentStep_.load()));
  } else if (!solver_->HasError()) {
    int step = currentStep_;
    Pane0(platform::FormatC("Start step %d", step));
    solver_->Run();
    const bool failed = solver_->HasError() != 0;
    if (failed) solver_->WriteZeroSMatrixColumns();
    // A failed step shows its error as Run does, not a plain finish.
    Pane0(!busy_ && !solver_->StepResultsComplete()
              ? platform::FormatC("User cancel run step %d thread", step)
          : failed ? StepErrorText(step)
                   : platform::FormatC("Finish step %d", step));
  }
  busy_ = 0;
}

void CSolvix_HDoc::FirstStep() {
  if (busy_) return;
  currentStep_ = 1;
}

// Refused while a body runs; the step never goes below 1.
void CSolvix_HDoc::BackStep() {
  if (busy_) return;
  if (currentStep_ > 1) currentStep_ = currentStep_ - 1;
}

// busy_ is held while counting so that no worker claims the document in the meantime. The step
// stops at the count: with 4 steps, step 4 stays 4.
void CSolvix_HDoc::SkipStep() {
  if (busy_.exchange(1)) return;
  int count = solver_->CountSteps(path_);
  busy_ = 0;
  if (currentStep_ < count) currentStep_ = currentStep_ + 1;
}

// Loads the current step without running it; refused while busy_ is held.
void CSolvix_HDoc::ReadStepData() {
  if (busy_.exchange(1)) return;
  Pane0("Read Data");
  solver_->LoadStep(path_, currentStep_);
  busy_ = 0;
}

}  // namespace kor::app
