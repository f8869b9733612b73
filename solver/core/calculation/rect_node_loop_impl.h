/*
 * Runs the time loop of a prepared step and records its timing. RunTimeLoop collects raw pointers
 * to the owned hooks, then either passes them to the card-or-processor runner when the mode has a
 * card path, or sets them on the loop and runs it there. The decision text, the loop's phase
 * ticks, the step count and the block depth then go into the current timing record. Only a loop
 * that completed with the running flag still set goes on to the S-matrix and the optional pattern
 * export, both timed as the S-matrix phase.
 */
#pragma once
// RectNodeCalculation: the time loop of a prepared step, on the card when
// the mode has a card path, the process asks for one and the step can go
// there, else on the processor.

#include "foundation/task/indan_output.h"
#include "platform/c_locale.h"
#include "solver/core/calculation/mode_hooks.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/card/gpu_time_step.h"

namespace kor::core {

// Longest card-decision text the timing record keeps.
inline constexpr size_t kComputeTextLimit = 199;

template <class Mode>
void RectNodeCalculation<Mode>::CopyLoopTicks() {
  const kor::core::LoopTicks& t = loop_->Ticks();
  StepTiming& r = log_.current;
  r.Ticks(StepPhase::PortPhase) = t.portPhase;
  r.Ticks(StepPhase::NodePass) = t.nodePass;
  r.Ticks(StepPhase::BlockNodes) = t.boundaries;
  r.Ticks(StepPhase::FieldFileWrites) = t.fieldOutput;
  r.Ticks(StepPhase::FieldDistributionSums) = t.accumulation;
  r.Ticks(StepPhase::StatusTexts) = t.progressTexts;
  r.Ticks(StepPhase::LoopTotal) = t.loopTotal;
  r.Ticks(StepPhase::DistributionResults) = t.windowEnd;
}

template <class Mode>
void RectNodeCalculation<Mode>::RunTimeLoop() {
  if (error_.IsError() || !IsRunning()) return;
  // InitCalculation must have prepared the step; a stop beforehand leaves silently with no error.
  if (!prepared_ || !loop_) {
    error_.SetError("InitDielArray isn't initial");
    return;
  }
  std::vector<kor::core::TimeStepHook<Mode>*> hooks;
  hooks.reserve(hooks_.size());
  for (auto& h : hooks_) hooks.push_back(h.get());

  std::string status;
  kor::core::LoopEnd end;
  if constexpr (ModeHooks<Mode>::kCardPath) {
    end = kor::core::RunTimeLoopOnCardOrProcessor(*loop_, state_, medium_, step_, hooks,
                                                  kor::core::TheGpuContext(), settings_.gpu, host_,
                                                  error_, status);
  } else {
    loop_->SetHooks(hooks);
    end = loop_->RunTimeLoop();
  }
  // The decision text is cut to 199 characters.
  log_.current.computeText = status.substr(0, kComputeTextLimit);
  CopyLoopTicks();
  log_.current.timeStepsDone = loop_->NT();
  log_.current.passesPerBlock = loop_->BlockDepth();
  // A stopped or unfinished loop leaves resultsComplete_ at the false that Run set.
  if (end != kor::core::LoopEnd::kCompleted || !IsRunning()) return;

  const CFieldIntegrated* integration = task_.GetOutput()->GetFieldIntegrated();
  // A pattern window still open at the end sets an error but the S-matrix is still computed; the
  // error then skips the automatic export and leaves resultsComplete_ false.
  if (!error_.IsError() && integration->IsActive() && integration->IsInsideWindow()) {
    error_.SetErrorString(platform::FormatC(
        "Directional pattern window ends at %lg %s, after the calculation time: DN files are not "
        "written",
        integration->GetWindowEnd() / step_.timeUnitFactor, step_.timeUnitName.c_str()));
  }
  const int64_t start = NowTicks();
  FinishRun();
  if constexpr (ModeHooks<Mode>::kAutoPatternExport) AutoExportPattern();
  log_.AddPhaseTicks(start, StepPhase::SMatrix);
  resultsComplete_ = !error_.IsError();
}

}  // namespace kor::core
