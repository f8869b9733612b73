#pragma once
// StepBlocks: the blocks of one step as the preparation built them, before
// they become time-step hooks.
//
//   records  one block record per block, in block-list order, for the
//            dielectric, FILE and METAL blocks (their medium values are in
//            the grid's sum columns; METAL blocks keep their node lists)
//   ports    input ports (type codes 102 .. 105), in block order
//   walls    ABSORBER and MAGNETIC blocks with their boundary nodes
//
// Building happens block by block in list order (BuildStepBlock, the one
// dispatcher of every block kind: the entry's role picks port, wall or
// record, its form the shape builder); the absorber loads need the
// converted medium (SetWallLoads); AppendBlockHooks (block_hooks.h) then
// turns everything into the block hooks in the fixed order of a step of
// time. Nothing here runs during the time loop.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_list.h"
#include "solver/core/blocks/absorber_block.h"
#include "solver/core/blocks/block_medium_view.h"
#include "solver/core/blocks/block_roles.h"
#include "solver/core/blocks/input_port.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/host/eps_fill_settings.h"
#include "solver/core/loop/time_step_hook.h"
#include "solver/core/results/signal_file_writer.h"

namespace kor {
class CKorVXH_IndanParam;
}  // namespace kor

namespace kor::core {

class CKorVXHNodeDiel;
struct StepTiming;

class CalculationHost;

struct WallBlock {
  int blockNumber = 0;
  WallKind kind = WallKind::kAbsorber;
  std::vector<BoundaryNode> nodes;
};

struct StepBlocks {
  StepBlocks();
  ~StepBlocks();
  // Where each block of the step went, in block-list order.
  enum class Kind { kRecord, kPort, kWall };
  struct Ref {
    Kind kind;
    size_t index;
  };
  std::vector<Ref> order;
  std::vector<std::unique_ptr<CKorVXHNodeDiel>> records;
  std::vector<InputPort> ports;
  std::vector<WallBlock> walls;
};

// What building one block needs besides its list entry and the medium.
// All borrowed.
struct BlockBuildServices {
  const CKorVXH_IndanParam* param = nullptr;
  const std::atomic<int>* running = nullptr;
  std::string taskFolder;
  StepTiming* timing = nullptr;  // counters of the step's timing record
  CalculationHost* messages = nullptr;
  // The mode's FILE blocks read plain permittivity files only (a mode
  // without other media): any other primitive gets the short refusal.
  bool permittivityFilesOnly = false;
  EpsFillSettings epsFill;  // the run's fill choices
};

template <class Mode>
struct BlockBuildContext : BlockBuildServices {
  BlockBuildContext() { permittivityFilesOnly = Mode::kMediumSumCount == 1; }
  NodeMedium<Mode>* medium = nullptr;
};

// The dispatch of BuildStepBlock once the mode has accepted the block.
void BuildAcceptedBlock(CKorVXH_BlockList* entry, const BlockBuildServices& services,
                        const BlockMediumView& medium, StepBlocks& blocks, CKorLibError& error);

// Builds the block of entry into blocks, or refuses a block the mode does
// not build (block_roles.h); its failure becomes error. Nothing while error
// is set.
template <class Mode>
void BuildStepBlock(CKorVXH_BlockList* entry, const BlockBuildContext<Mode>& context,
                    StepBlocks& blocks, CKorLibError& error) {
  if (error.IsError()) return;
  if (entry != nullptr &&
      !CheckBlockRole(entry->GetEntry(), BlockRolesOf<Mode>::kSet, Mode::kName, error))
    return;
  BuildAcceptedBlock(entry, context, BlockMediumView::Of(*context.medium), blocks, error);
}

// The "#FREQ" text of the first port whose signal file carries one, or "".
std::string FirstPortFrequencyText(const StepBlocks& blocks);

// The ABSORBER loads from the converted medium. Returns the number of
// absorber nodes that lie in a medium without a propagating wave.
int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium, double freqHz,
                     double deltaM);
int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<HModeTraits>& medium, double freqHz,
                     double deltaM);

// The port lines of the signal-file head, in block order.
std::vector<SignalPortHeader> PortHeaders(const StepBlocks& blocks);

}  // namespace kor::core
