#pragma once
// The card's parts of the X-mode time loop and the run that chooses between
// card and processor.
//
// A step of time with the state on the card follows the loop's phase list
// (TimeLoop::StepOfTime); the card does these parts of it:
//   C1  the gathered squares around the ports come to the host before
//       Excite (ReadPorts) and go back after SaveBeforeNodePass (WritePorts)
//   C2  the node pass
//   C3  port nodes put back, the boundary groups, MAGNETIC port nodes put
//       back: in place of the hooks' RestoreAfterNodePass, UpdateBoundaries
//       and RestoreAfterBoundaries
//   C5  the whole state to the host when a hook of the phase reads it
// A hook that takes part in C3 declares its nodes through GpuCardHook, or
// the step stays on the processor with a status text naming why.

#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/card/gpu_context.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/loop/time_loop.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

class CalculationHost;

// The card records of a step: the grid from the processor's arrays and
// the hooks' records; a hook that acts around the node pass without a card
// path refuses the card.
GpuStepRecords BuildGpuStepRecords(NodeStateArrays<XModeTraits>& state,
                                   const NodeMedium<XModeTraits>& medium,
                                   const std::vector<XHook*>& hooks);

// The card's parts of the loop's steps. Borrowed, and must outlive it: the
// context (started), the hooks and the error.
class GpuCardStep final : public CardStepParts<XModeTraits> {
 public:
  GpuCardStep(GpuContext& context, const std::vector<XHook*>& hooks, CKorLibError& error);
  bool FetchPortNodes() override;
  bool SendPortNodes() override;
  bool NodePass(int k) override;
  bool Boundaries(int k) override;
  bool ShareState(const XPhaseContext& ctx) override;

 private:
  // ok, else the card's error text becomes the error (when none is set).
  bool Done(bool ok);

  GpuContext& context_;
  CKorLibError& error_;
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
