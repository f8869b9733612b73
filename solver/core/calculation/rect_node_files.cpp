// CKorVXHRectNode: the signal-file head and the topology file of a step
// (the time-step lines and field frames are written by hooks).

#include <algorithm>
#include <vector>

#include "foundation/sections/block_list.h"
#include "foundation/task/indan_output.h"
#include "platform/c_locale.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/results/topology_file_writer.h"

namespace kor::core {

void CKorVXHRectNode::CreateSignalFile() {
  const CKorVXH_IndanOutput* output = task_.GetOutput();
  kor::core::CreateSignalFile(output->GetSignalFileName(), output->GetFieldFileName(),
                     output->GetTopologyFileName(), param_.GetFreq(), this, error_);
}

void CKorVXHRectNode::WriteSignalHeaderPorts() {
  if (error_.IsError() || !blocks_ || blocks_->ports.empty()) return;
  const std::vector<SignalPortHeader> ports = kor::core::PortHeaders(*blocks_);
  kor::core::WriteSignalHeaderPorts(task_.GetOutput()->GetSignalFileName(), this, ports, step_.dDelta,
                           step_.freqHz, param_.GetFreqUnitFactor(), error_);
}

void CKorVXHRectNode::WriteTopologyFile() {
  const CKorVXH_IndanOutput* output = task_.GetOutput();
  if (error_.IsError() || !IsGridAllocated() || !medium_.IsReady() ||
      !output->GetTopologyOutput())
    return;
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

  // The maps are made row by row from the medium table: one row of six
  // admittances per node at a time, never the whole grid.
  const int nX = step_.nX;
  const double freqHz = step_.freqHz;
  const double dT = step_.dT;
  std::vector<double> admittanceRow(static_cast<size_t>(nX) * 6);
  const auto& medium = medium_;
  auto maps = [&](int map, int row, double* out) {
    for (const kor::core::MediumSpan* s = medium.RowSpansBegin(row); s != medium.RowSpansEnd(row);
         ++s) {
      const kor::core::SNodeAdmittance& y = medium.MediumAdmittance(s->medium);
      for (int32_t i = 0; i < s->count; ++i)
        std::copy(y.y, y.y + 6, admittanceRow.begin() + 6 * static_cast<size_t>(s->first + i));
    }
    FillXModeTopologyRow(map, admittanceRow.data(), nX, freqHz, dT, out);
  };
  kor::core::WriteTopologyFile(output->GetTopologyFileName(), blockListText, grid, 4, maps,
                      settings_.fieldFormat);
}

}  // namespace kor::core
