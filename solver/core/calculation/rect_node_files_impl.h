#pragma once
// RectNodeCalculation: the signal-file head and the topology file of a step
// (the time-step lines and field frames are written by hooks).

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

#include "foundation/sections/block_list.h"
#include "foundation/task/indan_output.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/file_lock.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/calculation/mode_hooks.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/results/open_file_table.h"
#include "solver/core/results/topology_file_writer.h"

namespace kor::core {

template <class Mode>
void RectNodeCalculation<Mode>::CreateSignalFile() {
  const CKorVXH_IndanOutput* output = task_.GetOutput();
  signalFileHeldElsewhere_ = false;
  // A stop ends the wait for a signal file that another run holds: the file
  // is then neither created nor truncated.
  kor::core::StoppableRetryClock clock(running_);
  kor::core::CreateSignalFile(output->GetSignalFileName(), output->GetFieldFileName(),
                              output->GetTopologyFileName(), param_.GetFreq(), this, error_, clock);
  if (error_.IsError()) {
    signalFileHeldElsewhere_ = platform::IsLockedElsewhere(output->GetSignalFileName());
    return;
  }
  // Frames and S-matrix files of a run that was killed while writing
  // would otherwise stay in the folder for good.
  for (const std::string* target : {&output->GetFieldFileName(), &output->GetTopologyFileName(),
                                    &output->GetSMatrixFileName()}) {
    if (!target->empty()) platform::RemoveStaleTemporaries(*target);
  }
}

template <class Mode>
void RectNodeCalculation<Mode>::WriteSignalHeaderPorts() {
  if (error_.IsError() || !blocks_ || blocks_->ports.empty()) return;
  const std::vector<SignalPortHeader> ports = kor::core::PortHeaders(*blocks_);
  if (!kor::core::WriteSignalHeaderPorts(task_.GetOutput()->GetSignalFileName(), this, ports,
                                         step_.dDelta, step_.freqHz, param_.GetFreqUnitFactor(),
                                         error_)) {
    host_.Warning(platform::FormatC(
        "WARNING: the #FREQ line of the port signal file lists more than %d frequencies: the "
        "first %d are used",
        kor::core::kMaxSignalFrequencies, kor::core::kMaxSignalFrequencies));
  }
}

template <class Mode>
std::string RectNodeCalculation<Mode>::WriteTopologyFile() {
  const CKorVXH_IndanOutput* output = task_.GetOutput();
  if (error_.IsError() || !IsGridAllocated() || !medium_.IsReady() || !output->GetTopologyOutput())
    return {};
  std::string blockListText;
  task_.GetTopology()->GetBlockList()->WriteBlockList(blockListText);
  Pane0("Put Topology");

  TopologyGridHeader grid;
  grid.stepNumber = GetNT();
  grid.time = GetT();
  grid.delta = step_.dDelta;
  grid.xMin = step_.xMin;
  grid.yMin = step_.yMin;
  grid.nX = step_.nX;
  grid.nY = step_.nY;

  // The maps are made row by row from the medium table: one row of the
  // nodes' admittances at a time, never the whole grid.
  using Admittance = typename Mode::Admittance;
  constexpr size_t kPerNode = std::size(Admittance{}.y);
  const int nX = step_.nX;
  const double freqHz = step_.freqHz;
  const double dT = step_.dT;
  const double deltaM = step_.dDelta;
  std::vector<double> admittanceRow(static_cast<size_t>(nX) * kPerNode);
  const auto& medium = medium_;
  auto maps = [&](int map, int row, double* out) {
    for (const kor::core::MediumSpan* s = medium.RowSpansBegin(row); s != medium.RowSpansEnd(row);
         ++s) {
      const Admittance& y = medium.MediumAdmittance(s->medium);
      for (int32_t i = 0; i < s->count; ++i)
        std::copy(std::begin(y.y), std::end(y.y),
                  admittanceRow.begin() + kPerNode * static_cast<size_t>(s->first + i));
    }
    ModeHooks<Mode>::FillTopologyRow(map, admittanceRow.data(), nX, freqHz, dT, deltaM, out);
  };
  std::string failure;
  if (kor::core::WriteTopologyFile(output->GetTopologyFileName(), blockListText, grid,
                                   ModeHooks<Mode>::kTopologyMapCount, maps, settings_.fieldFormat,
                                   kor::core::SystemRetryClock(), &failure))
    return {};
  return failure;
}

}  // namespace kor::core
