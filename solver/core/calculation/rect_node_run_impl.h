/*
 * Runs a loaded step from start to end and serves the view commands between runs. Run lets one
 * caller in at a time through inRun_ and prepares the shared timing log for a new run. It calls
 * CalculateStep inside handlers that turn every exception into an error text, then closes the
 * signal file, classifies the step as finished, stopped or failed and records it in the finished
 * list. CalculateStep sets running_ and calls InitCalculation, RunTimeLoop and NotifyFinish in
 * turn, checking the stop flag between them. The view commands return at once while inRun_ is set.
 */
#pragma once
// RectNodeCalculation: Run and the step driver, the end of a step, and the
// menu commands on a loaded step.

#include <cstdlib>
#include <new>

#include "platform/c_locale.h"
#include "platform/platform_error.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/status_texts.h"
#include "solver/core/host/expression_scope.h"
#include "solver/core/results/open_file_table.h"

namespace kor::core {

// Longest exception text kept in an error message.
inline constexpr size_t kExceptionTextLimit = 511;

// A 600-character text is cut to 511; a null or empty one takes whenEmpty when given, else the
// result ends after the colon.
inline std::string ExceptionText(const char* what, const char* whenEmpty) {
  std::string text = what ? what : "";
  if (text.size() > kExceptionTextLimit) text.resize(kExceptionTextLimit);
  if (text.empty() && whenEmpty) text = whenEmpty;
  return "Exception in calculation: " + text;
}

template <class Mode>
void RectNodeCalculation<Mode>::Run() {
  int idle = 0;
  // Only the 0 to 1 exchange enters: a second Run while one executes returns at once.
  if (!inRun_.compare_exchange_strong(idle, 1)) return;
  resultsComplete_ = false;
  kor::core::ExpressionScope expressions(expressions_);
  const int64_t runBegin = NowTicks();
  {
    std::lock_guard<std::mutex> lock(log_.lock);
    // A run-all keeps its own history; outside one, the list is cleared after a run-all or when
    // this step lies before the last one recorded, or is the same step and that one was not
    // stopped. Resuming stopped step 3 keeps the list.
    if (!log_.runAllInProgress) {
      if (log_.lastRunWasRunAll) {
        log_.finished.clear();
        log_.lastRunWasRunAll = 0;
      } else if (!log_.finished.empty()) {
        const StepTiming& last = log_.finished.back();
        if (log_.current.step < last.step ||
            (log_.current.step == last.step && last.state != kStepStopped))
          log_.finished.clear();
      }
      log_.preprocessingTicks = 0;
      log_.runStart = NowTicks();
      log_.runStartTime = LocalTime::Now();
      log_.userSeconds = -1;
      log_.kernelSeconds = -1;
    }
    // A resumed step keeps its original start time.
    if (log_.current.state == kStepNotRun) log_.current.startTime = LocalTime::Now();
    log_.current.state = kStepRunning;
  }

  try {
    CalculateStep();
  } catch (const std::bad_alloc&) {
    error_.SetError("Not enough memory");
  } catch (const platform::PlatformError& e) {
    error_.SetErrorString(ExceptionText(e.what(), "not enough memory"));
  } catch (const std::exception& e) {
    error_.SetErrorString(ExceptionText(e.what(), nullptr));
  } catch (...) {
    error_.SetError("Exception in calculation");
  }

  host_.Progressed();
  const std::string& signalPath = task_.GetOutput()->GetSignalFileName();
  // A close error is reported only when no earlier error hides it.
  if (const int closeError = CloseOutputFile(signalPath, this);
      closeError != 0 && !error_.IsError())
    error_.SetErrorString(FormatWriteFileError(signalPath, closeError));
  const int nT = GetNT();
  int32_t state = kStepFinished;
  // With nTmax 1000 and 400 steps done the step counts as stopped; a task error also makes it
  // failed.
  if (error_.IsError() || task_.HasError())
    state = kStepError;
  else if (step_.nTmax < 1 || nT < step_.nTmax)
    state = kStepStopped;

  {
    std::lock_guard<std::mutex> lock(log_.lock);
    log_.current.timeStepsDone = nT;
    log_.current.Ticks(StepPhase::StepTotal) += NowTicks() - runBegin;
    log_.current.state = state;
    // A resumed stopped step replaces its own entry instead of adding a second one.
    if (!log_.finished.empty() && log_.finished.back().step == log_.current.step &&
        log_.finished.back().state == kStepStopped)
      log_.finished.back() = log_.current;
    else
      log_.finished.push_back(log_.current);
    // Wall time and thread times belong to a single run; a run-all measures them itself.
    if (!log_.runAllInProgress) {
      log_.runWallTicks = NowTicks() - log_.runStart;
      double user = -1, kernel = -1;
      if (CurrentThreadTimes(user, kernel)) {
        log_.userSeconds = user;
        log_.kernelSeconds = kernel;
      }
    }
  }
  host_.Progressed();
  running_ = 0;
  // inRun_ is cleared last so view commands wait until every field above is settled.
  inRun_ = 0;
}

template <class Mode>
void RectNodeCalculation<Mode>::CalculateStep() {
  int idle = 0;
  // Returns without calculating when the task holds an error or running_ is already set.
  if (task_.HasError() || !running_.compare_exchange_strong(idle, 1)) return;
  auto stillRunning = [this] { return running_.load(std::memory_order_relaxed) != 0; };
  if (stillRunning()) {
    InitCalculation();
    // A stop that lands in the preparation (the permittivity fill, an .eps
    // read) ends it with a cancel text: it stays a stop, as one in the time
    // loop, and must not count as a failed step.
    if (error_.IsError() && !stillRunning()) error_.Clear();
    if (error_.IsError()) {
      ShowStepError();
      return;
    }
  }
  if (stillRunning()) {
    RunTimeLoop();
    if (error_.IsError()) {
      ShowStepError();
      return;
    }
  }
  if (stillRunning()) {
    const int64_t start = NowTicks();
    NotifyFinish();
    log_.AddPhaseTicks(start, StepPhase::Melody);
    running_ = 0;
    return;
  }
  // Reached only when a stop cleared running_.
  Pane0(platform::FormatC("User cancel run step %d thread", currentStep_));
}

template <class Mode>
void RectNodeCalculation<Mode>::FinishRun() {
  CKorVXH_IndanOutput* output = task_.GetOutput();
  // No S-matrix column from a signal file that did not reach the disk whole.
  if (const int flushError = FlushOutputFile(output->GetSignalFileName(), this); flushError != 0) {
    if (!error_.IsError())
      error_.SetErrorString(FormatWriteFileError(output->GetSignalFileName(), flushError));
    return;
  }
  // The S-matrix is computed even with an earlier error set, but its own error text is kept only
  // when no error came first.
  output->ComputeSMatrix();
  if (!error_.IsError() && !output->GetSMatrixErrorText().empty())
    error_.SetErrorString(output->GetSMatrixErrorText());
  const std::string& warning = output->GetSMatrixWarningText();
  if (!warning.empty()) {
    host_.ConsoleLine("WARNING: " + warning);
    host_.SetLastRunMessage(warning);
    Pane0(warning);
  }
}

template <class Mode>
void RectNodeCalculation<Mode>::NotifyFinish() {
  if (!task_.GetOutput()->GetSound() || settings_.closeAlways) return;
  // With 5 steps in the file, step 5 plays the final melody and the others the step melody.
  if (currentStep_ == task_.CountSteps())
    host_.PlayMelody(settings_.finalMelody);
  else
    host_.PlayMelody(settings_.stepMelody);
}

template <class Mode>
void RectNodeCalculation<Mode>::ExportPattern() {
  if (inRun_.load()) return;  // the calculation thread owns the integration
  kor::core::ExpressionScope expressions(expressions_);
  WritePatternFiles();
}

// After a completed step, when the mode and the settings (KOR_AUTO_DN) ask
// for it. A failed export never fails the step: it becomes a
// console warning, so the step's S-matrix column stands.
template <class Mode>
void RectNodeCalculation<Mode>::AutoExportPattern() {
  if (!settings_.autoPatternExport || error_.IsError()) return;
  WritePatternFiles();
  if (!error_.IsError()) return;
  host_.ConsoleLine("WARNING: KOR_AUTO_DN: " + error_.GetText());
  error_.Clear();
}

template <class Mode>
void RectNodeCalculation<Mode>::WritePatternFiles() {
  CFieldIntegrated* integration = task_.GetOutput()->GetFieldIntegrated();
  // Closes the integration and writes its files in the task's units; a failure shows in pane 0
  // too.
  integration->FinishAndWrite(FieldIntegrationUnitsOf(param_));
  if (integration->HasError()) {
    error_.CopyFrom(integration->GetError());
    Pane0(platform::FormatC("Export to Directional pattern error:%s",
                            integration->GetErrorText().c_str()));
  }
}

template <class Mode>
void RectNodeCalculation<Mode>::TakeOutputSettings(const kor::core::RunSettings& settings) {
  if (inRun_.load()) return;  // the calculation thread reads them unlocked
  settings_.signalFormats = settings.signalFormats;
  settings_.fieldFormat = settings.fieldFormat;
  settings_.stepMelody = settings.stepMelody;
  settings_.finalMelody = settings.finalMelody;
}

template <class Mode>
void RectNodeCalculation<Mode>::ToggleTopologyOutput() {
  if (inRun_.load()) return;  // the grid belongs to the calculation thread
  kor::core::ExpressionScope expressions(expressions_);
  // WriteTopologyFile writes only while topology output is on, so of the two calls just the one
  // made while on writes: turning it on writes after the switch, turning it off writes before it.
  WriteTopologyFile();
  CKorVXH_IndanOutput* output = task_.GetOutput();
  output->SetTopologyOutput(!output->GetTopologyOutput());
  host_.StatusPane2(kor::core::OutputFlagsText(
      output->GetTopologyOutput(), output->GetFieldOutput(), output->GetSynchronisation()));
  WriteTopologyFile();
}

}  // namespace kor::core
