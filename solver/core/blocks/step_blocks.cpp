/*
 * Builds the blocks of one step. Each list entry is sent by its role to a port, wall or record
 * builder, and the result is appended to the matching vector of StepBlocks. Each builder also
 * pushes an order reference so that block-list order can be recovered. A block that fails sets
 * error and is not added, and every later call does nothing while error is set. After the medium
 * is converted, SetWallLoads fills the absorber loads, and PortHeaders and FirstPortFrequencyText
 * read the finished ports.
 */
#include "solver/core/blocks/step_blocks.h"

#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"
#include "solver/core/blocks/block_medium_view.h"
#include "solver/core/blocks/node_diel.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/host/calculation_host.h"

namespace kor::core {

// Defined here, where CKorVXHNodeDiel is complete, because destroying the unique_ptr records needs
// the full type that the header only forward-declares.
StepBlocks::StepBlocks() = default;
StepBlocks::~StepBlocks() = default;

namespace {

void ShowBlockLine(CalculationHost* messages, const BlockEntry& e, int64_t points) {
  if (!messages) return;
  messages->StatusPane0(platform::FormatC("Set block %d; points:%.0f; Type or eps = {%s}", e.number,
                                          static_cast<double>(points), e.material.c_str()));
}

// A moving form is never an outline, so walls and METAL blocks with a moving form are refused.
bool IsOutlineShape(const BlockForm& form) {
  return !form.IsMoving() &&
         (form.shape == BlockShape::kRect || form.shape == BlockShape::kCircle ||
          form.shape == BlockShape::kPolygon);
}

void BuildPortBlock(CKorVXH_BlockList* entry, const BlockBuildServices& c,
                    const BlockMemorySize& memory, StepBlocks& blocks, CKorLibError& error) {
  const BlockEntry& e = entry->GetEntry();
  InputPort port;
  BuildInputPort(&e, *c.param, c.taskFolder, port, error, c.messages);
  if (error.IsError()) return;
  ShowBlockLine(c.messages, e, static_cast<int64_t>(port.nodes.size()));
  entry->SetNodeCount(memory.Figure(static_cast<int64_t>(port.nodes.size())));
  // The index is ports.size() before the push, which is the slot the port is about to take, e.g. 0
  // for the first port.
  blocks.order.push_back({StepBlocks::Kind::kPort, blocks.ports.size()});
  blocks.ports.push_back(std::move(port));
}

using WallBuilder = void (*)(const BlockEntry*, const CKorVXH_IndanParam&,
                             std::vector<BoundaryNode>&, CKorLibError&);

// Only the three outline shapes have builders, and any other shape gives nullptr.
WallBuilder WallBuilderOf(BlockShape shape, WallKind kind) {
  const bool absorber = kind == WallKind::kAbsorber;
  switch (shape) {
    case BlockShape::kRect:
      return absorber ? BuildRectAbsorber : BuildRectMagnetic;
    case BlockShape::kCircle:
      return absorber ? BuildCircleAbsorber : BuildCircleMagnetic;
    case BlockShape::kPolygon:
      return absorber ? BuildPolygonAbsorber : BuildPolygonMagnetic;
    default:
      return nullptr;
  }
}

// The status line counts a rectangle's list as its builder left it,
// repeated grid indices included.
void BuildWallBlock(CKorVXH_BlockList* entry, const BlockBuildServices& c,
                    const BlockMemorySize& memory, StepBlocks& blocks, CKorLibError& error) {
  const BlockEntry& e = entry->GetEntry();
  WallBlock wall;
  wall.blockNumber = e.number;
  wall.kind = e.type == kBlockAbsorber ? WallKind::kAbsorber : WallKind::kMagnetic;
  if (!IsOutlineShape(e.form)) {
    error.SetErrorString(
        platform::FormatC("Unknow type block %d or for Block type %s the non-authorized link %s",
                          e.number, e.keyword.c_str(), e.material.c_str()));
    return;
  }
  // IsOutlineShape above limits the shape to a rectangle, circle or polygon, so the builder
  // pointer is never null here.
  WallBuilderOf(e.form.shape, wall.kind)(&e, *c.param, wall.nodes, error);
  const int64_t built = static_cast<int64_t>(wall.nodes.size());
  // Only rectangle lists are thinned to the first entry of each node. This runs before the error
  // check, but a failed wall is dropped with the local anyway.
  if (e.form.shape == BlockShape::kRect) KeepFirstOfEachNode(wall.nodes);
  if (error.IsError()) return;
  ShowBlockLine(c.messages, e, built);
  // The memory figure uses the thinned count, while the status line above shows the count as
  // built.
  entry->SetNodeCount(memory.Figure(static_cast<int64_t>(wall.nodes.size())));
  blocks.order.push_back({StepBlocks::Kind::kWall, blocks.walls.size()});
  blocks.walls.push_back(std::move(wall));
}

// The shape builder of a dielectric, FILE or METAL record. filled: the
// parallel fill has put a stationary dielectric block into the medium
// without a node list.
void BuildRecordShape(CKorVXHNodeDiel& r, CKorVXH_BlockList* entry, const BlockBuildServices& c,
                      const BlockMediumView& medium, bool& filled) {
  const CKorVXH_IndanParam& param = *c.param;
  const BlockForm form = r.form;
  if (r.typeCode == kBlockDielectric && form.shape == BlockShape::kFile) {
    const int64_t start = NowTicks();
    r.ReadEpsFile(entry, param, c.taskFolder);
    r.AddProgress(NowTicks() - start);
    return;
  }
  const bool dielectric = r.typeCode == kBlockDielectric;
  // A dielectric of any shape except an edge is accepted, since FILE was handled above. A METAL
  // block needs a stationary rectangle, circle or polygon. Every other type or shape is refused.
  if (!(dielectric && form.shape != BlockShape::kEdge) &&
      !(r.typeCode == kBlockMetal && IsOutlineShape(form))) {
    r.RefuseForm();
    return;
  }
  // A stationary dielectric first tries the fill through SetBlockEps. A nonzero result means the
  // medium already holds the block, so no node list is built.
  if (dielectric && !form.IsMoving()) {
    filled = r.SetBlockEps(entry, param, c.taskFolder, medium, static_cast<int>(form.shape),
                           r.GetMediumSlot()) != 0;
    if (filled) return;
  }
  switch (form.shape) {
    case BlockShape::kRect:
      dielectric ? r.BuildRectDiel(entry, param, c.taskFolder) : r.BuildRectMetal(entry, param);
      return;
    case BlockShape::kCircle:
      dielectric ? r.BuildCircleDiel(entry, param) : r.BuildCircleMetal(entry, param);
      return;
    case BlockShape::kPolygon:
      dielectric ? r.BuildPolygonDiel(entry, param) : r.BuildPolygonMetal(entry, param);
      return;
    default:
      r.RefuseForm();
      return;
  }
}

void BuildRecordBlock(CKorVXH_BlockList* entry, const BlockBuildServices& c,
                      const BlockMediumView& medium, StepBlocks& blocks, CKorLibError& error) {
  // Heap-allocated because StepBlocks keeps records by unique_ptr. The timing pointers let the
  // record add its file counts and ticks straight into the step's counters.
  auto record = std::make_unique<CKorVXHNodeDiel>();
  if (c.timing) {
    record->epsWriteTicks = &c.timing->Ticks(StepPhase::EpsFileWrites);
    record->epsReadTicks = &c.timing->Ticks(StepPhase::EpsFileBlocks);
    record->epsFilesWritten = &c.timing->epsFilesWritten;
    record->epsFilesRead = &c.timing->epsFilesRead;
  }
  record->messages = c.messages;
  record->permittivityFilesOnly = c.permittivityFilesOnly;
  record->epsFill = c.epsFill;
  // When BeginBlock refuses, neither the shape nor FinishBlock runs, but the record's error is
  // still checked below.
  if (record->BeginBlock(entry, *c.param, c.running, c.taskFolder)) {
    bool filled = false;
    BuildRecordShape(*record, entry, c, medium, filled);
    record->FinishBlock(entry, *c.param, medium, filled);
  }
  // A failed record is copied into error and never appended, so order keeps referring only to
  // records that were built.
  if (record->error.IsError()) {
    error.CopyFrom(record->error);
    return;
  }
  blocks.order.push_back({StepBlocks::Kind::kRecord, blocks.records.size()});
  blocks.records.push_back(std::move(record));
}

}  // namespace

void BuildAcceptedBlock(CKorVXH_BlockList* entry, const BlockBuildServices& services,
                        const BlockMediumView& medium, StepBlocks& blocks, CKorLibError& error) {
  if (error.IsError()) return;
  // BuildStepBlock skips the role check for a null entry, so null reaches this point and gets this
  // message.
  if (entry == nullptr) {
    error.SetError("Init Diel Node pointer is NULL");
    return;
  }
  // kUnknown also takes the record path, whose shape step calls RefuseForm for a type code that is
  // neither dielectric nor metal.
  switch (RoleOfType(entry->GetBlockType())) {
    case BlockRole::kInput:
      BuildPortBlock(entry, services, medium.memory, blocks, error);
      return;
    case BlockRole::kAbsorber:
    case BlockRole::kMagnetic:
      BuildWallBlock(entry, services, medium.memory, blocks, error);
      return;
    case BlockRole::kDielectric:
    case BlockRole::kMetal:
    case BlockRole::kUnknown:
      BuildRecordBlock(entry, services, medium, blocks, error);
      return;
  }
}

// Ports are scanned in block order, and expression ports are skipped whatever their samples hold.
std::string FirstPortFrequencyText(const StepBlocks& blocks) {
  for (const InputPort& port : blocks.ports)
    if (port.excitation.fromFile && !port.excitation.samples.freqText.empty())
      return port.excitation.samples.freqText;
  return {};
}

namespace {

// Magnetic walls get no load. The non-propagating counts of all absorber walls are summed.
template <class Mode>
int64_t SetWallLoadsOf(StepBlocks& blocks, const NodeMedium<Mode>& medium, double freqHz,
                       double deltaM) {
  int64_t nonPropagating = 0;
  for (WallBlock& wall : blocks.walls)
    if (wall.kind == WallKind::kAbsorber)
      nonPropagating += SetAbsorberLoads(wall.nodes, medium, freqHz, deltaM);
  return nonPropagating;
}

}  // namespace

// The two overloads instantiate the template for the two modes, so the template body stays in this
// file.
int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium, double freqHz,
                     double deltaM) {
  return SetWallLoadsOf(blocks, medium, freqHz, deltaM);
}

int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<HModeTraits>& medium, double freqHz,
                     double deltaM) {
  return SetWallLoadsOf(blocks, medium, freqHz, deltaM);
}

std::vector<SignalPortHeader> PortHeaders(const StepBlocks& blocks) {
  std::vector<SignalPortHeader> headers;
  for (const InputPort& port : blocks.ports) {
    SignalPortHeader h;
    h.blockNumber = port.blockNumber;
    h.portWidthM = port.portWidthM;
    h.signalFromFile = port.excitation.fromFile;
    // An expression port reports an empty frequency text even if its samples struct holds one.
    h.signalFreqText = port.excitation.fromFile ? port.excitation.samples.freqText : "";
    h.magneticEnds = port.magnetic;
    headers.push_back(std::move(h));
  }
  return headers;
}

}  // namespace kor::core
