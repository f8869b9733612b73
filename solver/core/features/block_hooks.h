#pragma once
// The time-step hooks of a step's blocks, made once the blocks are built
// and the medium is converted.

#include <cstdint>
#include <memory>
#include <vector>

#include "solver/core/blocks/step_blocks.h"
#include "solver/core/features/input_port_hook.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

// The hooks of the blocks: one hook per port, METAL, ABSORBER or MAGNETIC
// block in block order (dielectric and FILE blocks need none), to follow a
// SignalLineHook with the same sink. The ports are moved into their hooks.
// signal receives the signal-file writes of the ports.
void AppendBlockHooks(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium,
                      const PortSignalSink& signal,
                      std::vector<std::unique_ptr<TimeStepHook<XModeTraits>>>& hooks);

// The grid nodes of a METAL record, duplicates dropped by the builder left
// out; empty for any other record.
std::vector<int64_t> MetalWallNodesOf(const CKorVXHNodeDiel& record);

// The hooks of the H-mode's blocks, as AppendBlockHooks: ports, METAL,
// ABSORBER and MAGNETIC walls in block order.
void AppendHModeBlockHooks(StepBlocks& blocks, const NodeMedium<HModeTraits>& medium,
                           const PortSignalSink& signal,
                           std::vector<std::unique_ptr<TimeStepHook<HModeTraits>>>& hooks);

}  // namespace kor::core
