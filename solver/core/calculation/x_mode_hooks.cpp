// The X-mode's hooks and preparation steps (mode_hooks.h).

#include "foundation/task/indan_output.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/calculation/mode_hooks.h"
#include "solver/core/features/block_hooks.h"
#include "solver/core/features/field_frame_hook.h"
#include "solver/core/features/field_integration_hook.h"
#include "solver/core/features/signal_line_hook.h"
#include "solver/core/results/topology_file_writer.h"

namespace kor::core {

using XHooks = ModeHooks<XModeTraits>;

void XHooks::AppendSignalLine(Sources& sources, Hooks& hooks) {
  hooks.push_back(std::make_unique<SignalLineHook>(sources.signal));
}

void XHooks::AppendBlocks(Sources& sources, Hooks& hooks) {
  AppendBlockHooks(sources.blocks, sources.medium, sources.signal, hooks);
}

// The frame hook receives the shared running flag and host along with the output and grid.
void XHooks::AppendFieldFrames(Sources& sources, Hooks& hooks) {
  hooks.push_back(std::make_unique<FieldFrameHook>(sources.output, sources.grid, sources.running,
                                                   sources.settings, sources.host));
}

// GetFieldIntegrated() is dereferenced, so the output must already hold its field-integration
// store here.
void XHooks::AppendFieldIntegration(Sources& sources, Hooks& hooks) {
  hooks.push_back(std::make_unique<FieldIntegrationHook>(*sources.output.GetFieldIntegrated()));
}

// The kor::core:: qualification calls the free SetWallLoads rather than this member of the same
// name.
int64_t XHooks::SetWallLoads(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium,
                             double freqHz, double deltaM) {
  return kor::core::SetWallLoads(blocks, medium, freqHz, deltaM);
}

// The X-mode row fill takes no grid step, so deltaM is dropped here.
void XHooks::FillTopologyRow(int map, const double* admittanceRow, int nX, double freqHz,
                             double dtS, double /*deltaM*/, double* out) {
  FillXModeTopologyRow(map, admittanceRow, nX, freqHz, dtS, out);
}

}  // namespace kor::core
