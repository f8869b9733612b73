#pragma once
// The card step of the X-mode time loop and the run that chooses between
// card and processor.
//
// One step of time of phase k on the card, in the fixed order of
// time_step_hook.h:
//   1. the gathered squares around the ports come to the host (ReadPorts)
//   2. Excite and SaveBeforeNodePass of the hooks run on the host   (C1)
//   3. the gathered squares go back to the card (WritePorts)        (C1)
//   4. node pass on the card                                        (C2)
//   5. port nodes put back (RestoreAfterNodePass on the card)       (C3)
//   6. boundary groups on the card (UpdateBoundaries)               (C3)
//   7. MAGNETIC port nodes put back (RestoreAfterBoundaries)        (C3)
//   8. when a hook needs the whole state now: download              (C5)
//   9. WriteOutput and Accumulate of the hooks on the host    (C5, C6/D1)
//   then nT += 1 and t += dT.
// Steps 5 to 7 replace the hooks' own methods: a hook that takes part in
// them declares its nodes through GpuCardHook, or the step stays on the
// processor with a status text naming why.

#include <string>
#include <vector>

#include "foundation/kor_lib_error.h"
#include "solver/core/gpu_card_hook.h"
#include "solver/core/gpu_context.h"
#include "solver/core/mode_traits.h"
#include "solver/core/node_medium.h"
#include "solver/core/node_state.h"
#include "solver/core/time_loop.h"
#include "solver/core/time_step_hook.h"

namespace kor::core {

class CalculationHost;

// The card records of a step: the grid from the processor's arrays and
// the hooks' records; a hook that acts around the node pass without a card
// path refuses the card.
GpuStepRecords BuildGpuStepRecords(NodeStateArrays<XModeTraits>& state,
                                   const NodeMedium<XModeTraits>& medium,
                                   const std::vector<XHook*>& hooks);

// The loop's turns on the card. Borrowed, and must outlive the runner: the
// context (started), the hooks, the step's arrays, parameters and error.
class GpuTurnRunner : public LoopTurnRunner<XModeTraits> {
 public:
  GpuTurnRunner(GpuContext& context, const std::vector<XHook*>& hooks,
                NodeStateArrays<XModeTraits>& state, const NodeMedium<XModeTraits>& medium,
                const StepParameters& params, CKorLibError& error);
  void RunTurn(TimeLoop<XModeTraits>& loop) override;
  // Time of the card's phases (the loop counts the hooks it calls itself).
  const LoopTicks& Ticks() const { return ticks_; }

 private:
  bool StepOfTime(TimeLoop<XModeTraits>& loop, int k);
  bool NeedsHostState(const XPhaseContext& ctx) const;

  GpuContext& context_;
  SNodeState view_;
  const NodeMedium<XModeTraits>& medium_;
  const StepParameters& params_;
  CKorLibError& error_;
  LoopTicks ticks_;
  std::vector<XHook*> output_, accumulate_;
  std::vector<const GpuCardHook*> outputRoles_;  // null: needs the state always
};

// The time loop of a step on the card when Start chooses it, else on the
// processor. Shows the status text in pane 0, after the loop's "Run Step
// %d", unless it is exactly "CPU", and returns it in status. No card
// decision is made when the error is set or the grid is not ready. After a
// card run (also one ended by an exception) the node arrays and the
// boundary history are back on the host and the card is free; a card error
// becomes the step's error when it has none.
LoopEnd RunTimeLoopOnCardOrProcessor(TimeLoop<XModeTraits>& loop,
                                     NodeStateArrays<XModeTraits>& state,
                                     const NodeMedium<XModeTraits>& medium,
                                     const StepParameters& params, const std::vector<XHook*>& hooks,
                                     GpuContext& context, const GpuSettings& settings,
                                     CalculationHost& messages, CKorLibError& error,
                                     std::string& status);

}  // namespace kor::core
