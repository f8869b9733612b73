// The H-mode's hooks and preparation steps (mode_hooks.h).

#include "foundation/task/indan_output.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/calculation/mode_hooks.h"
#include "solver/core/features/block_hooks.h"
#include "solver/core/features/field_frame_hook.h"
#include "solver/core/features/field_integration_hook.h"
#include "solver/core/features/signal_line_hook.h"
#include "solver/core/loop/node_admittance.h"
#include "solver/core/results/topology_file_writer.h"

namespace kor::core {

using HHooks = ModeHooks<HModeTraits>;

void HHooks::AppendSignalLine(Sources& sources, Hooks& hooks) {
  // kStepHooks lists this hook first, so the signal line begins before the ports append their
  // columns.
  hooks.push_back(std::make_unique<SignalLineCardHook<HModeTraits>>(sources.signal));
}

void HHooks::AppendBlocks(Sources& sources, Hooks& hooks) {
  // The blocks, medium and signal sink are passed on, and the ports and walls hooks are built from
  // them.
  AppendHModeBlockHooks(sources.blocks, sources.medium, sources.signal, hooks);
}

void HHooks::AppendFieldFrames(Sources& sources, Hooks& hooks) {
  hooks.push_back(std::make_unique<FieldFrameCardHook<HModeTraits>>(
      sources.output, sources.grid, sources.running, sources.settings, sources.host));
}

void HHooks::AppendFieldIntegration(Sources& sources, Hooks& hooks) {
  // GetFieldIntegrated is dereferenced, so the output must already hold a field-integration record
  // when this is called.
  hooks.push_back(std::make_unique<FieldIntegrationCardHook<HModeTraits>>(
      *sources.output.GetFieldIntegrated()));
}

int64_t HHooks::SetWallLoads(StepBlocks& blocks, const NodeMedium<HModeTraits>& medium,
                             double freqHz, double deltaM) {
  // The qualified name calls the namespace function; an unqualified call would find this member
  // and recurse.
  return kor::core::SetWallLoads(blocks, medium, freqHz, deltaM);
}

void HHooks::FillTopologyRow(int /*map*/, const double* admittanceRow, int nX, double freqHz,
                             double /*dtS*/, double deltaM, double* out) {
  // The map index and dtS are ignored, because the H-mode writes one map (relative permittivity),
  // scaled by HModeNegativeScale of delta and frequency.
  FillHModeTopologyRow(admittanceRow, nX, HModeNegativeScale(deltaM, freqHz), out);
}

}  // namespace kor::core
