/*
 * Builds a mode's calculation object and runs its load cycle: the constructor saves the thread's
 * expression context and routes the task's status pane to the host, Reset and the two Free methods
 * release a step's grid, blocks, hooks and loop, and LoadStep reads one step of a task file.
 * LoadStep resets first, then has the task preprocess the file, count its steps, select step n and
 * read the parameter, topology, link-list and output sections in that order. Each Read method
 * returns at once when the task already holds an error, so the first failure's text is the one
 * kept. running_ is set while counting or loading and cleared on each return path.
 */
#pragma once
// RectNodeCalculation: construction, accessors, release of a step, counting
// and loading steps. Included only by mode_calculations.cpp.

#include "platform/c_locale.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/status_texts.h"
#include "solver/core/grid/mode_identity.h"
#include "solver/core/host/expression_scope.h"

namespace kor::core {

// The saved context is installed again by an ExpressionScope in each entry point, so expressions
// evaluate with the same settings whichever thread calls in.
template <class Mode>
RectNodeCalculation<Mode>::RectNodeCalculation(kor::core::CalculationHost& host,
                                               const kor::core::RunSettings& settings)
    : host_(host), settings_(settings) {
  // After the task model's set-up, which sets the angle mode of the
  // constructing thread's context.
  expressions_ = *CurrentExpressionContext();
  log_.current.startTime = LocalTime::Now();
  log_.kernelName = ModeIdentityOf<Mode>::kIdentity.kernelName;
  task_.SetStatusPane0([&host](const std::string& text) { host.StatusPane0(text); });
}

template <class Mode>
RectNodeCalculation<Mode>::~RectNodeCalculation() {
  // Reset releases the loop before the node arrays and hooks it borrows.
  Reset();
}

template <class Mode>
void RectNodeCalculation<Mode>::Pane0(const std::string& text) {
  host_.StatusPane0(text);
}
template <class Mode>
void RectNodeCalculation<Mode>::Pane1(const std::string& text) {
  host_.StatusPane1(text);
}

template <class Mode>
int RectNodeCalculation<Mode>::GetNT() const {
  // Before a loop exists, or after it is released, the step count is 0 and the time is the step's
  // start time.
  return loop_ ? loop_->NT() : 0;
}
template <class Mode>
double RectNodeCalculation<Mode>::GetT() const {
  return loop_ ? loop_->T() : step_.tStart;
}

template <class Mode>
double RectNodeCalculation<Mode>::StepFrequencyInUnit() const {
  const CKorVXH_IndanParam* p = task_.GetParam();
  const double factor = p->GetFreqUnitFactor();
  // A factor of zero or below counts as no unit: FREQ 2e9 with factor 1e9 gives 2, with factor 0
  // it gives 2e9.
  return factor > 0 ? p->GetFreq() / factor : p->GetFreq();
}

template <class Mode>
std::string RectNodeCalculation<Mode>::FrequencyUnitName() const {
  return task_.GetParam()->GetFreqUnitName();
}

template <class Mode>
int RectNodeCalculation<Mode>::WriteZeroSMatrixColumns() {
  // With the signal file held by another run nothing is written, and 0 reports nothing to write.
  if (signalFileHeldElsewhere_) return 0;
  kor::core::ExpressionScope expressions(expressions_);
  return task_.GetOutput()->WriteZeroSMatrixColumns(task_.GetTopology()->GetBlockList());
}

template <class Mode>
void RectNodeCalculation<Mode>::Reset() {
  // Runs on every load, every count and at destruction, so nothing of the previous step survives
  // into the next.
  step_ = kor::core::StepParameters();
  error_.Clear();
  signalFileHeldElsewhere_ = false;
  Pane0("");
  Pane1("");
  FreeNodeArrays();
  FreeBlocks();
}

template <class Mode>
void RectNodeCalculation<Mode>::FreeBlocks() {
  // The loop holds pointers to the hooks, so it must go first; clearing prepared_ makes
  // InitCalculation build everything again.
  loop_.reset();  // borrows the hooks
  hooks_.clear();
  blocks_.reset();
  prepared_ = false;
}

template <class Mode>
void RectNodeCalculation<Mode>::FreeNodeArrays() {
  // The loop also borrows the state and medium arrays, so it is destroyed before they are freed.
  loop_.reset();  // borrows the arrays
  state_.Free();
  medium_.Free();
  nodeCount_ = 0;
  prepared_ = false;
}

template <class Mode>
void RectNodeCalculation<Mode>::TakeTaskError(const char* prefix) {
  error_.SetErrorString(prefix + task_.GetErrorText());
}

template <class Mode>
void RectNodeCalculation<Mode>::ShowStepError() {
  // Pane 0 shows the step number followed by the error text; LoadStep calls this on success too.
  Pane0(platform::FormatC("Step:%d;%s", currentStep_, error_.GetText().c_str()));
}

template <class Mode>
int RectNodeCalculation<Mode>::CountSteps(const std::string& taskPath) {
  kor::core::ExpressionScope expressions(expressions_);
  running_ = 1;
  // Counting discards any loaded step.
  Reset();
  const int count = task_.CountStepsInFile(taskPath);
  if (task_.HasError()) TakeTaskError("Error : ");
  running_ = 0;
  return count;
}

template <class Mode>
void RectNodeCalculation<Mode>::LoadStep(const std::string& taskPath, int n) {
  kor::core::ExpressionScope expressions(expressions_);
  int64_t start = NowTicks();
  {
    // The timing record is shared through log_.lock, so its step number and start time change only
    // under it.
    std::lock_guard<std::mutex> lock(log_.lock);
    log_.current.ClearAfterStepNumber();
    log_.current.step = n;
    log_.current.startTime = LocalTime::Now();
  }
  log_.projectPath = taskPath;
  currentStep_ = n;
  Reset();
  // Releasing the previous step is timed as a phase of its own.
  log_.AddPhaseTicks(start, StepPhase::PreviousStepRelease);

  start = NowTicks();
  running_ = 1;
  task_.SetTaskFile(taskPath);
  if (task_.HasError()) {
    TakeTaskError("Error in prepr: ");
    ShowStepError();
    running_ = 0;
    return;
  }
  // The text is preprocessed once: counting reads the same temporary text.
  const int count = task_.CountSteps();
  if (task_.HasError()) {
    TakeTaskError("Error: ");
    ShowStepError();
    running_ = 0;
    return;
  }
  // A step past the count fails: with 3 steps in the file, n = 4 stops here.
  if (count < n) {
    error_.SetError("Error: very big step number");
    ShowStepError();
    running_ = 0;
    return;
  }
  SetStep(n);
  log_.AddPhaseTicks(start, StepPhase::Preprocessor);

  start = NowTicks();
  // These four each return early once the task holds an error.
  ReadParam();
  ReadTopology();
  ReadLinkList();
  ReadOutput();
  log_.AddPhaseTicks(start, StepPhase::SectionReading);

  ShowStepError();
  const CKorVXH_IndanOutput* output = task_.GetOutput();
  host_.StatusPane2(kor::core::OutputFlagsText(
      output->GetTopologyOutput(), output->GetFieldOutput(), output->GetSynchronisation()));
  host_.StatusPane1(kor::core::kModelText);
  running_ = 0;
}

template <class Mode>
void RectNodeCalculation<Mode>::SetStep(int n) {
  if (task_.HasError()) return;
  task_.SetStepNumber(n);
}

template <class Mode>
void RectNodeCalculation<Mode>::ReadParam() {
  if (task_.HasError()) return;
  task_.LoadParmUpToStep();
  if (task_.HasError()) {
    TakeTaskError("Error : ");
    return;
  }
  param_.CopyFrom(*task_.GetParam());
}

template <class Mode>
void RectNodeCalculation<Mode>::ReadTopology() {
  if (task_.HasError()) return;
  task_.LoadTopology();
  if (task_.HasError()) TakeTaskError("Error : ");
}

template <class Mode>
void RectNodeCalculation<Mode>::ReadLinkList() {
  if (task_.HasError()) return;
  task_.LoadLinkList();
  if (task_.HasError()) TakeTaskError("Error : ");
}

template <class Mode>
void RectNodeCalculation<Mode>::ReadOutput() {
  if (task_.HasError()) return;
  task_.LoadOutput();
  if (task_.HasError()) TakeTaskError("Error : ");
}

}  // namespace kor::core
