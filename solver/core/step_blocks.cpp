/*
 * Sorts the block-list entries of a step into input ports, walls and node records. BuildStepBlock
 * appends each entry to its vector and records a (kind, index) pair in order, so the list order
 * survives the split. AppendBlockHooks later turns that order into time-step hooks after one
 * signal-line hook, and it moves the ports out of blocks. Anything that reads the ports, such as
 * PortHeaders or FirstPortFrequencyText, must therefore run before AppendBlockHooks.
 */
#include "solver/core/step_blocks.h"

#include "foundation/block_list.h"
#include "foundation/indan_output.h"
#include "foundation/indan_param.h"
#include "platform/c_locale.h"
#include "solver/core/block_medium_view.h"
#include "solver/core/boundary_wall_hook.h"
#include "solver/core/calc_time_log.h"
#include "solver/core/metal_wall_hook.h"
#include "solver/core/node_diel.h"
#include "solver/core/calculation_host.h"
#include "solver/core/signal_line_hook.h"

namespace kor::core {

StepBlocks::StepBlocks() = default;
StepBlocks::~StepBlocks() = default;

namespace {

// Port types form the contiguous range kBlockInputLeft..kBlockInputBottom.
bool IsPortType(int type) { return type >= kBlockInputLeft && type <= kBlockInputBottom; }

// The memory figure of a block-list entry: the record and 88 bytes per
// listed node, saturated at the entry's 32-bit limit.
int32_t MemoryFigure(int64_t nodes) {
  // The bound is tested before multiplying, so nodes * perNode cannot overflow and the result
  // never exceeds the limit.
  const int64_t perNode = static_cast<int64_t>(sizeof(SBlockNode));
  if (nodes > (kBlockMemoryFigureLimit - kBlockRecordBytes) / perNode)
    return static_cast<int32_t>(kBlockMemoryFigureLimit);
  return static_cast<int32_t>(kBlockRecordBytes + nodes * perNode);
}

// A null host shows nothing. The count is printed through %.0f so a 64-bit count needs no integer
// format.
void ShowBlockLine(CalculationHost* messages, const BlockEntry& e, int64_t points) {
  if (!messages) return;
  messages->StatusPane0(platform::FormatC("Set block %d; points:%.0f; Type or eps = {%s}",
                                          e.number, static_cast<double>(points),
                                          e.material.c_str()));
}

// Returns the entry count the builder left: a rectangle's list still holds
// its repeated grid indices, which the block's status line counts.
int64_t BuildWall(const BlockEntry& e, const CKorVXH_IndanParam& param, WallBlock& wall,
                  CKorLibError& error) {
  const bool absorber = e.type == kBlockAbsorber;
  wall.kind = absorber ? WallKind::kAbsorber : WallKind::kMagnetic;
  const std::string& k = e.keyword;
  if (KeywordIs(k, "RECT_STAT ")) {
    absorber ? BuildRectAbsorber(&e, param, wall.nodes, error)
             : BuildRectMagnetic(&e, param, wall.nodes, error);
    // The count is taken before duplicates are dropped: the status line shows it, while the memory
    // figure uses the smaller deduplicated size.
    const int64_t built = static_cast<int64_t>(wall.nodes.size());
    KeepFirstOfEachNode(wall.nodes);
    return built;
  } else if (KeywordIs(k, "POLYGON_STAT ")) {
    absorber ? BuildPolygonAbsorber(&e, param, wall.nodes, error)
             : BuildPolygonMagnetic(&e, param, wall.nodes, error);
  } else if (KeywordIs(k, "CIRCLE_STAT ")) {
    absorber ? BuildCircleAbsorber(&e, param, wall.nodes, error)
             : BuildCircleMagnetic(&e, param, wall.nodes, error);
  } else if (!error.IsError()) {
    error.SetErrorString(
        platform::FormatC("Unknow type block %d or for Block type %s the non-authorized link %s",
                          e.number, k.c_str(), e.material.c_str()));
  }
  return static_cast<int64_t>(wall.nodes.size());
}

}  // namespace

void BuildStepBlock(CKorVXH_BlockList* entry, const BlockBuildContext& c, StepBlocks& blocks,
                    CKorLibError& error) {
  // Once one block fails, every later block is skipped.
  if (error.IsError()) return;
  const BlockEntry& e = entry->GetEntry();
  if (IsPortType(e.type)) {
    InputPort port;
    BuildInputPort(&e, *c.param, c.taskFolder, port, error, c.messages);
    if (error.IsError()) return;
    ShowBlockLine(c.messages, e, static_cast<int64_t>(port.nodes.size()));
    // The entry stores the memory figure, not the node count.
    entry->SetNodeCount(MemoryFigure(static_cast<int64_t>(port.nodes.size())));
    // The index is taken before push_back, so it points at the port about to be added.
    blocks.order.push_back({StepBlocks::Kind::kPort, blocks.ports.size()});
    blocks.ports.push_back(std::move(port));
    return;
  }
  if (e.type == kBlockAbsorber || e.type == kBlockMagnetic) {
    WallBlock wall;
    wall.blockNumber = e.number;
    const int64_t built = BuildWall(e, *c.param, wall, error);
    if (error.IsError()) return;
    ShowBlockLine(c.messages, e, built);
    entry->SetNodeCount(MemoryFigure(static_cast<int64_t>(wall.nodes.size())));
    blocks.order.push_back({StepBlocks::Kind::kWall, blocks.walls.size()});
    blocks.walls.push_back(std::move(wall));
    return;
  }
  // Every other block type becomes a node record. Timing counters are attached only when timing is
  // kept.
  auto record = std::make_unique<CKorVXHNodeDiel>();
  if (c.timing) {
    record->signalWriteTicks = &c.timing->Ticks(StepPhase::C4);
    record->epsWriteTicks = &c.timing->Ticks(StepPhase::B5);
    record->epsReadTicks = &c.timing->Ticks(StepPhase::B5a);
    record->epsFilesWritten = &c.timing->epsFilesWritten;
    record->epsFilesRead = &c.timing->epsFilesRead;
  }
  record->messages = c.messages;
  const CKorLibError& blockError =
      record->InitBlock(entry, *c.param, c.output, BlockMediumView::Of(*c.medium), c.running,
                        c.taskFolder);
  // A record whose set-up failed is destroyed and leaves no entry in order.
  if (blockError.IsError()) {
    error.CopyFrom(blockError);
    return;
  }
  blocks.order.push_back({StepBlocks::Kind::kRecord, blocks.records.size()});
  blocks.records.push_back(std::move(record));
}

// Returns the text of the first port, in port order, that reads its signal from a file and has
// non-empty text. If there is none, the result is empty.
std::string FirstPortFrequencyText(const StepBlocks& blocks) {
  for (const InputPort& port : blocks.ports)
    if (port.excitation.fromFile && !port.excitation.samples.freqText.empty())
      return port.excitation.samples.freqText;
  return {};
}

// Only absorber walls get loads, and magnetic walls are skipped. The result sums SetAbsorberLoads
// over them.
int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium, double freqHz,
                     double deltaM) {
  int64_t nonPropagating = 0;
  for (WallBlock& wall : blocks.walls)
    if (wall.kind == WallKind::kAbsorber)
      nonPropagating += SetAbsorberLoads(wall.nodes, medium, freqHz, deltaM);
  return nonPropagating;
}

// One header per port in port order. The frequency text is kept only for ports that read from a
// file.
std::vector<SignalPortHeader> PortHeaders(const StepBlocks& blocks) {
  std::vector<SignalPortHeader> headers;
  for (const InputPort& port : blocks.ports) {
    SignalPortHeader h;
    h.blockNumber = port.blockNumber;
    h.portWidthM = port.portWidthM;
    h.signalFromFile = port.excitation.fromFile;
    h.signalFreqText = port.excitation.fromFile ? port.excitation.samples.freqText : "";
    h.magneticEnds = port.magnetic;
    headers.push_back(std::move(h));
  }
  return headers;
}

void AppendBlockHooks(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium,
                      const PortSignalSink& signal,
                      std::vector<std::unique_ptr<TimeStepHook<XModeTraits>>>& hooks) {
  // The signal-line hook always comes first, ahead of every block hook.
  hooks.push_back(std::make_unique<SignalLineHook>(signal));
  for (const StepBlocks::Ref& ref : blocks.order) {
    switch (ref.kind) {
      case StepBlocks::Kind::kPort:
        // The port is moved out, which leaves blocks.ports[ref.index] empty of its data.
        hooks.push_back(
            std::make_unique<InputPortHook>(std::move(blocks.ports[ref.index]), signal));
        break;
      case StepBlocks::Kind::kWall:
        hooks.push_back(std::make_unique<BoundaryWallHook>(blocks.walls[ref.index].nodes, medium));
        break;
      case StepBlocks::Kind::kRecord: {
        const CKorVXHNodeDiel& r = *blocks.records[ref.index];
        // Only metal records with nodes give a hook, and node indices below zero are left out of
        // it.
        if (r.typeCode != kBlockMetal || r.nodeCount <= 0 || !r.nodes) break;
        std::vector<int64_t> nodes;
        nodes.reserve(static_cast<size_t>(r.nodeCount));
        for (int64_t i = 0; i < r.nodeCount; ++i)
          if (r.nodes[i].node >= 0) nodes.push_back(r.nodes[i].node);
        hooks.push_back(std::make_unique<MetalWallHook<XModeTraits>>(std::move(nodes)));
        break;
      }
    }
  }
}

}  // namespace kor::core
