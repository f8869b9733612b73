/*
 * Prepares a loaded step for its time loop. InitCalculation runs the stages in a fixed order:
 * signal file, step parameters and their checks, field-integration set-up, node arrays, blocks and
 * medium, signal-header ports, then hooks and loop. It stops at the first error and frees what the
 * failing stage left behind. InitDielArray builds the blocks onto the grid, converts the medium to
 * admittances, sets the wall loads and writes the topology file. BuildHooks assembles the mode's
 * hooks in the order ModeHooks lists and creates the time loop, which borrows the arrays, the
 * medium and the hooks. prepared_ turns true only when every stage succeeded.
 */
#pragma once
// RectNodeCalculation: the preparation of a step. Checks the discretisation,
// allocates the grid, builds the blocks onto it, converts the medium, and
// assembles the hooks and the time loop. Everything a step of time needs is
// reduced to numbers and node lists here, before the first step.

#include <cmath>

#include "foundation/task/indan_output.h"
#include "platform/c_locale.h"
#include "solver/core/blocks/node_diel.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/calculation/mode_hooks.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/grid/step_checks.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/node_admittance.h"
#include "solver/core/results/open_file_table.h"

namespace kor::core {

template <class Mode>
int RectNodeCalculation<Mode>::GetBlockCount() const {
  // Zero until InitDielArray creates the blocks.
  return blocks_ ? static_cast<int>(blocks_->order.size()) : 0;
}

template <class Mode>
void RectNodeCalculation<Mode>::FreePreparation() {
  FreeBlocks();
  FreeNodeArrays();
}

template <class Mode>
bool RectNodeCalculation<Mode>::FillStepParameters() {
  kor::core::StepParameters& p = step_;
  // Every field is reset before filling, so nothing of an earlier step stays; the discretisation
  // check alone decides whether preparation goes on.
  p = kor::core::StepParameters();
  p.stepNumber = currentStep_;
  p.nTmax = task_.GetStepCount();
  p.tStart = task_.GetTmin();
  p.dT = task_.GetTimeStep();
  p.dDelta = task_.GetDelta();
  task_.GetBounds(p.xMin, p.xMax, p.yMin, p.yMax);
  task_.GetGridSize(p.nX, p.nY);
  p.freqHz = param_.GetFreq();
  p.timeUnitName = param_.GetUnitName(UnitKind::kTime);
  p.timeUnitFactor = param_.GetTimeUnitFactor();
  return kor::core::CheckStepDiscretisation(p, host_, error_);
}

template <class Mode>
void RectNodeCalculation<Mode>::InitCalculation() {
  if (error_.IsError() || !IsRunning()) return;
  // A step stopped in its time loop continues; one stopped during its
  // preparation has a half-built grid and is prepared again.
  if (prepared_) return;
  // A half-built grid or block set from a stopped preparation is dropped, so preparation always
  // starts from empty arrays.
  if (IsGridAllocated() || blocks_) FreePreparation();

  int64_t start = NowTicks();
  CreateSignalFile();
  log_.AddPhaseTicks(start, StepPhase::OutputFilesSetup);
  if (error_.IsError()) return;

  if (!FillStepParameters()) return;
  // Multiplied in 64 bits: a 50000 by 50000 grid gives 2.5e9 nodes, beyond an int.
  nodeCount_ = static_cast<int64_t>(step_.nX) * step_.nY;
  {
    StepTiming& r = log_.current;
    r.nX = step_.nX;
    r.nY = step_.nY;
    r.nodes = static_cast<double>(nodeCount_);
    // The done count goes on to the end of the last turn: so does the total.
    r.timeStepsTotal = kor::core::TimeStepsOfWholeTurns(step_.nTmax, Mode::kPhasesPerTurn);
    r.dt = step_.dT;
    r.delta = step_.dDelta;
  }

  start = NowTicks();
  SetupFieldIntegration();
  log_.AddPhaseTicks(start, StepPhase::FieldDistributionFiles);
  if (error_.IsError()) {
    // No arrays exist yet, so only the count is undone.
    nodeCount_ = 0;
    return;
  }

  start = NowTicks();
  InitNodeArray();
  log_.AddPhaseTicks(start, StepPhase::GridAllocation);
  if (error_.IsError()) {
    // Only the node arrays exist at this stage; after the blocks are built both must go.
    FreeNodeArrays();
    return;
  }

  InitDielArray();
  if (error_.IsError()) {
    FreePreparation();
    return;
  }
  if (!IsRunning() || !medium_.IsReady()) return;  // stopped: prepared again next time

  WriteSignalHeaderPorts();
  if (error_.IsError()) return;
  BuildHooks();
  // A failed hook build leaves prepared_ false, so the next Run prepares again.
  prepared_ = !error_.IsError();
}

template <class Mode>
void RectNodeCalculation<Mode>::SetupFieldIntegration() {
  CFieldIntegrated* integration = task_.GetOutput()->GetFieldIntegrated();
  integration->SetForceBorder(settings_.forceBorder);
  integration->Setup(step_.nX, step_.nY, step_.dDelta, step_.xMin, step_.yMin,
                     FieldIntegrationUnitsOf(param_), step_.dT);
  integration->SetComponentStride(ModeHooks<Mode>::kIntegrationComponentStride);
  // An integration error becomes the step's error and stops InitCalculation.
  if (integration->HasError()) error_.CopyFrom(integration->GetError());
}

template <class Mode>
void RectNodeCalculation<Mode>::InitNodeArray() {
  // Freeing first keeps a second call from leaking the arrays; nodeCount_ returns to 0 when
  // allocation fails.
  FreeNodeArrays();
  nodeCount_ = static_cast<int64_t>(step_.nX) * step_.nY;
  if (!kor::core::InitNodeArray(step_.nX, step_.nY, state_, medium_, error_, settings_.loopThreads))
    nodeCount_ = 0;
}

template <class Mode>
void RectNodeCalculation<Mode>::InitDielArray() {
  if (error_.IsError() || !IsRunning()) return;
  FreeBlocks();
  // Parameters are copied again so the blocks see the task's current values.
  param_.CopyFrom(*task_.GetParam());
  const int blockCount = task_.GetBlockCount();
  Pane1(platform::FormatC("nBlock:(%d);", blockCount));
  blocks_ = std::make_unique<kor::core::StepBlocks>();
  log_.current.blocks = blockCount;

  int64_t start = NowTicks();
  InitBlocksToDiel();
  log_.AddPhaseTicks(start, StepPhase::BlocksOnGrid);
  if (error_.IsError() || !IsRunning()) return;

  start = NowTicks();
  SetNodeAdmittance();
  if (!error_.IsError() && medium_.IsReady()) {
    const double nonPropagating = static_cast<double>(
        ModeHooks<Mode>::SetWallLoads(*blocks_, medium_, step_.freqHz, step_.dDelta));
    if (nonPropagating > 0) host_.Warning(kor::core::NonPropagatingAbsorberWarning(nonPropagating));
  }
  log_.AddPhaseTicks(start, StepPhase::AdmittanceConversion);
  if (error_.IsError() || !medium_.IsReady()) return;

  start = NowTicks();
  // An empty result means written or skipped (topology output off, grid or medium not ready).
  if (const std::string failure = WriteTopologyFile(); !failure.empty())
    error_.SetErrorString(FormatWriteFileError(task_.GetOutput()->GetTopologyFileName(), failure));
  log_.AddPhaseTicks(start, StepPhase::TopologyFile);
}

template <class Mode>
void RectNodeCalculation<Mode>::InitBlocksToDiel() {
  const int blockCount = task_.GetBlockCount();
  if (blockCount <= 0) {
    error_.SetError("InitDielArray Number of Block < 1");
    return;
  }
  // The medium's sum columns come from InitNodeArray, so the grid must be allocated before blocks
  // are built.
  if (!blocks_ || !medium_.HasSumColumns()) {
    error_.SetError("InitDielArray isn't initial");
    return;
  }
  kor::core::BlockBuildContext<Mode> context;
  context.param = &param_;
  context.medium = &medium_;
  context.running = &running_;
  context.taskFolder = task_.GetTaskFolder();
  context.timing = &log_.current;
  context.messages = &host_;
  context.epsFill = settings_.epsFill;

  CKorVXH_BlockList* entry = task_.GetTopology()->GetBlockList();
  for (int i = 0; i < blockCount; ++i) {
    // Each of the blockCount entries must have a successor: with 2 blocks the list needs 3
    // entries, and a shorter one fails naming the block.
    if (entry == nullptr || entry->GetNext() == nullptr) {
      error_.SetErrorString(platform::FormatC("Init Block %d to diel", i));
      return;
    }
    kor::core::BuildStepBlock(entry, context, *blocks_, error_);
    if (error_.IsError()) return;
    entry = entry->GetNext();
  }

  const std::string freqText = kor::core::FirstPortFrequencyText(*blocks_);
  // Without a port frequency list the integration keeps its own frequencies.
  if (freqText.empty()) return;
  CKorVXH_IndanOutput* output = task_.GetOutput();
  CFieldIntegrated* integration = output->GetFieldIntegrated();
  integration->ParseFrequencyList(freqText, param_.GetFreqUnitFactor());
  const size_t frequencies = integration->GetFrequencies().size();
  // Two or more frequencies need the multi-step distribution: with 2 frequencies and an active
  // single-step one the step fails.
  if (frequencies >= 2 && integration->IsActive() && !integration->IsMultiStep()) {
    error_.SetError(
        "Multi-frequency directional pattern needs FIELD_DISTRIBUTION_M (not FIELD_DISTRIBUTION)");
    return;
  }
  if (frequencies > 1) integration->AllocateIntegrals();
  if (integration->HasError()) error_.CopyFrom(integration->GetError());
}

template <class Mode>
void RectNodeCalculation<Mode>::SetNodeAdmittance() {
  kor::core::AdmittanceSetup setup;
  setup.freqHz = step_.freqHz;
  setup.dT = step_.dT;
  setup.dDelta = step_.dDelta;
  setup.blockCount = GetBlockCount();
  kor::core::SetNodeAdmittance(medium_, setup, running_, host_, error_);
}

template <class Mode>
void RectNodeCalculation<Mode>::BuildHooks() {
  CKorVXH_IndanOutput* output = task_.GetOutput();
  kor::core::PortSignalSink signal;
  signal.path = output->GetSignalFileName();
  signal.owner = this;
  signal.formats = settings_.signalFormats;
  signal.ticks = &log_.current.Ticks(StepPhase::SignalFileWrites);

  FieldFileHeader grid;
  grid.delta = step_.dDelta;
  grid.xMin = step_.xMin;
  grid.yMin = step_.yMin;
  grid.longUnitName = param_.GetLongUnitName();
  grid.longUnitFactor = param_.GetLongUnitFactor();
  grid.timeUnitName = param_.GetUnitName(UnitKind::kTime);
  grid.timeUnitFactor = param_.GetTimeUnitFactor();
  grid.nX = step_.nX;
  grid.nY = step_.nY;

  using Hooks = ModeHooks<Mode>;
  typename Hooks::Sources sources{*blocks_, medium_,  signal,    *output,
                                  grid,     running_, settings_, host_};
  hooks_.clear();
  // hooks_ gets the hooks in the order kStepHooks lists them.
  for (const StepHookKind kind : Hooks::kStepHooks) {
    switch (kind) {
      case StepHookKind::kSignalLine:
        Hooks::AppendSignalLine(sources, hooks_);
        break;
      case StepHookKind::kBlocks:
        Hooks::AppendBlocks(sources, hooks_);
        break;
      case StepHookKind::kFieldFrames:
        Hooks::AppendFieldFrames(sources, hooks_);
        break;
      case StepHookKind::kFieldIntegration:
        Hooks::AppendFieldIntegration(sources, hooks_);
        break;
    }
  }

  // The loop is made after the hooks and gets raw pointers while hooks_ keeps ownership, which is
  // why FreeBlocks resets the loop first.
  loop_ =
      std::make_unique<kor::core::TimeLoop<Mode>>(state_, medium_, step_, running_, error_, host_);
  std::vector<kor::core::TimeStepHook<Mode>*> list;
  for (auto& h : hooks_) list.push_back(h.get());
  loop_->SetHooks(list);
  loop_->SetThreadCount(settings_.loopThreads);
  loop_->SetBlockDepth(settings_.loopBlockDepth);
}

}  // namespace kor::core
