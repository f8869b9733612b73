// The input-port builders of the block record: the port of input_port.h,
// kept for its hook (inputPort) and mirrored into the record's members.

#include "foundation/block_list.h"
#include "foundation/indan_param.h"
#include "solver/core/input_port.h"
#include "solver/core/node_diel.h"

namespace {

// Builds a shared InputPort from the entry (a null entry is passed on as null) and copies what it
// holds into the record: width, medium term, admittance, signal window, signal samples and then
// the port's nodes. The record keeps the shared port in inputPort for the hook, and SetPortWeights
// reads it again later.
const CKorLibError& BuildPort(CKorVXHNodeDiel& block, const CKorVXH_BlockList* entry,
                              const CKorVXH_IndanParam& params) {
  if (block.error.IsError()) return block.error;
  auto port = std::make_shared<kor::core::InputPort>();
  kor::core::BuildInputPort(entry ? &entry->GetEntry() : nullptr, params, block.taskFolder, *port,
                            block.error, block.messages);
  // The old node list is released before the port's nodes take its place.
  block.FreeNodes();
  block.inputPort = port;
  block.portWidth = port->portWidthM;
  block.wValue = port->wValue;
  block.portAdmittance = port->admittance;
  block.signalTmin = port->excitation.tMinS;
  block.signalTmax = port->excitation.tMaxS;
  const kor::core::PortSignalSamples& s = port->excitation.samples;
  block.signalFromFile = port->excitation.fromFile ? 1 : 0;
  block.signalFilePath = s.path;
  block.signalFreqText = s.freqText;
  block.signalTimes = s.times;
  block.signalValues = s.values;
  // signalCount is the number of sample times.
  block.signalCount = static_cast<int32_t>(s.times.size());
  // A failed allocation sets the memory message only when no error exists yet, so an error already
  // set by BuildInputPort keeps its text.
  if (!block.AllocateNodes(static_cast<int64_t>(port->nodes.size()))) {
    if (!block.error.IsError())
      block.error.SetErrorString("Not enought memory for block " +
                                 std::to_string(block.blockNumber));
    return block.error;
  }
  // Only node indices are copied here. The weights come later from SetPortWeights, and the other
  // fields stay as AllocateNodes cleared them.
  for (size_t i = 0; i < port->nodes.size(); ++i) block.nodes[i].node = port->nodes[i];
  return block.error;
}

}  // namespace

// The four side builders all run the same BuildPort, and none of them uses output.
const CKorLibError& CKorVXHNodeDiel::BuildInputLeft(const CKorVXH_BlockList* entry,
                                                    const CKorVXH_IndanParam& params,
                                                    const CKorVXH_IndanOutput*) {
  return BuildPort(*this, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildInputRight(const CKorVXH_BlockList* entry,
                                                     const CKorVXH_IndanParam& params,
                                                     const CKorVXH_IndanOutput*) {
  return BuildPort(*this, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildInputTop(const CKorVXH_BlockList* entry,
                                                   const CKorVXH_IndanParam& params,
                                                   const CKorVXH_IndanOutput*) {
  return BuildPort(*this, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildInputBottom(const CKorVXH_BlockList* entry,
                                                      const CKorVXH_IndanParam& params,
                                                      const CKorVXH_IndanOutput*) {
  return BuildPort(*this, entry, params);
}

// BuildInputPort has already set the weights; they go into the node list
// (port nodes are never repeated, so the list is the port's).
void CKorVXHNodeDiel::SetPortWeights(const CKorVXH_IndanParam&) {
  // Skips records while error is set, records whose type code lies outside 102..105, and records
  // with no built port.
  if (error.IsError() || typeCode < 102 || typeCode > 105 || !inputPort) return;
  weightNormaliser = inputPort->weightNormaliser;
  // Copies min(nodeCount, weights) entries so neither array is read or written past its end. For
  // example, 10 nodes and 8 weights leave the last two node weights as AllocateNodes cleared them.
  const int64_t n = std::min<int64_t>(nodeCount, static_cast<int64_t>(inputPort->weights.size()));
  for (int64_t i = 0; i < n; ++i) nodes[i].weight = inputPort->weights[static_cast<size_t>(i)];
}
