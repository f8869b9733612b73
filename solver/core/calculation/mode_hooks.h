#pragma once
// What a step of each solver mode is made of, in one place: the hooks its
// time loop calls, in calling order, the builder of each, and the features
// the mode has. RectNodeCalculation<Mode> follows ModeHooks<Mode> and holds
// no mode-specific code of its own, so a further mode specialises
// ModeHooks (with its traits and its ModeIdentityOf) and copies nothing.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/fields/field_file_header.h"
#include "solver/core/blocks/block_roles.h"
#include "solver/core/features/input_port_hook.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor {
class CKorVXH_IndanOutput;
}  // namespace kor

namespace kor::core {

struct StepBlocks;

// The kinds of hook a step can list.
enum class StepHookKind {
  kSignalLine,        // starts the signal-file line of a step of time
  kBlocks,            // ports and walls of the step's blocks, in block order
  kFieldFrames,       // the field file (".ex")
  kFieldIntegration,  // the frequency-domain field integration
};

// What the hook builders take from the prepared step. All borrowed from
// the calculation; the hooks may keep references to everything but blocks.
template <class Mode>
struct StepHookSources {
  StepBlocks& blocks;  // the ports are moved out of it
  const NodeMedium<Mode>& medium;
  const PortSignalSink& signal;
  CKorVXH_IndanOutput& output;
  const FieldFileHeader& grid;  // the field file's grid and units
  const std::atomic<int>& running;
  const RunSettings& settings;
  CalculationHost& host;
};

template <class Mode>
using StepHookList = std::vector<std::unique_ptr<TimeStepHook<Mode>>>;

// No general definition: a mode that lists no hooks does not compile.
template <class Mode>
struct ModeHooks;

template <>
struct ModeHooks<XModeTraits> {
  using Sources = StepHookSources<XModeTraits>;
  using Hooks = StepHookList<XModeTraits>;

  // A step of time calls them in this order: the signal line must begin
  // before the ports append their columns; the frames and the integration
  // read the level that the blocks have finished.
  static constexpr std::array kStepHooks{StepHookKind::kSignalLine, StepHookKind::kBlocks,
                                         StepHookKind::kFieldFrames,
                                         StepHookKind::kFieldIntegration};
  static void AppendSignalLine(Sources& sources, Hooks& hooks);
  static void AppendBlocks(Sources& sources, Hooks& hooks);
  static void AppendFieldFrames(Sources& sources, Hooks& hooks);
  static void AppendFieldIntegration(Sources& sources, Hooks& hooks);

  // Features.
  // The loop may run on the card (RunTimeLoopOnCardOrProcessor).
  static constexpr bool kCardPath = true;
  // The block roles and medium kinds the mode builds (the dispatcher
  // refuses others).
  using BlockRoles = BlockRolesOf<XModeTraits>;
  // The integration reads one level array per step: node n at level[k][n].
  static constexpr int kIntegrationComponentStride = 1;
  // Permittivity, electron concentration, loss, magnetic field.
  static constexpr int kTopologyMapCount = 4;
  // No export of directional-pattern files after a step.
  static constexpr bool kAutoPatternExport = false;

  // Preparation.
  // The ABSORBER loads once the medium is converted; returns the absorber
  // nodes that lie in a medium without a propagating wave.
  static int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium,
                              double freqHz, double deltaM);
  // Map `map` of one row from the row's admittances (all of a node's
  // admittances, node by node).
  static void FillTopologyRow(int map, const double* admittanceRow, int nX, double freqHz,
                              double dtS, double deltaM, double* out);
};

template <>
struct ModeHooks<HModeTraits> {
  using Sources = StepHookSources<HModeTraits>;
  using Hooks = StepHookList<HModeTraits>;

  // The order and meaning of the X-mode's list.
  static constexpr std::array kStepHooks{StepHookKind::kSignalLine, StepHookKind::kBlocks,
                                         StepHookKind::kFieldFrames,
                                         StepHookKind::kFieldIntegration};
  static void AppendSignalLine(Sources& sources, Hooks& hooks);
  static void AppendBlocks(Sources& sources, Hooks& hooks);
  static void AppendFieldFrames(Sources& sources, Hooks& hooks);
  static void AppendFieldIntegration(Sources& sources, Hooks& hooks);

  // Features.
  // The loop may run on the card (RunTimeLoopOnCardOrProcessor).
  static constexpr bool kCardPath = true;
  // Dielectric blocks of permittivity; METAL, ABSORBER and MAGNETIC walls;
  // ports.
  using BlockRoles = BlockRolesOf<HModeTraits>;
  static constexpr int kIntegrationComponentStride = 1;
  // Relative permittivity.
  static constexpr int kTopologyMapCount = 1;
  // After every completed step the directional-pattern files are exported
  // when KOR_AUTO_DN asks for it.
  static constexpr bool kAutoPatternExport = true;

  // Preparation.
  // The ABSORBER loads from the medium term y0 (no plasma branch).
  static int64_t SetWallLoads(StepBlocks& blocks, const NodeMedium<HModeTraits>& medium,
                              double freqHz, double deltaM);
  static void FillTopologyRow(int map, const double* admittanceRow, int nX, double freqHz,
                              double dtS, double deltaM, double* out);
};

}  // namespace kor::core
