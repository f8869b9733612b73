#pragma once
// The card's parts of the time loop of either mode and the run that chooses between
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
// A hook that takes part in C1 or C3 declares its nodes through
// GpuCardHookOf<Mode>, or the step stays on the processor with a status
// text naming why. The mode's card (gpu_mode_card.h) is ModeCardOf<Mode>.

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
template <class Mode>
const GpuModeCard& ModeCardOf();

template <class Mode>
GpuStepRecords BuildGpuStepRecords(NodeStateArrays<Mode>& state, const NodeMedium<Mode>& medium,
                                   const std::vector<TimeStepHook<Mode>*>& hooks);

// The card's parts of the loop's steps. Borrowed, and must outlive it: the
// context (started), the hooks and the error.
template <class Mode>
class GpuCardStepOf final : public CardStepParts<Mode> {
 public:
  GpuCardStepOf(GpuContext& context, const std::vector<TimeStepHook<Mode>*>& hooks,
                CKorLibError& error);
  bool FetchPortNodes() override;
  bool SendPortNodes() override;
  bool NodePass(int k) override;
  bool Boundaries(int k) override;
  bool ShareState(const TimePhaseContext<Mode>& ctx) override;

 private:
  // ok, else the card's error text becomes the error (when none is set).
  bool Done(bool ok);

  GpuContext& context_;
  CKorLibError& error_;
  std::vector<const GpuCardHookOf<Mode>*> outputRoles_;  // null: needs the state always
};

using GpuCardStep = GpuCardStepOf<XModeTraits>;

// The time loop of a step on the card when Start chooses it, else on the
// processor. Shows the status text in pane 0, after the loop's "Run Step
// %d", unless it is exactly "CPU", and returns it in status. No card
// decision is made when the error is set or the grid is not ready. After a
// card run (also one ended by an exception) the node arrays and the
// boundary history are back on the host and the card is free; a card error
// becomes the step's error when it has none.
template <class Mode>
LoopEnd RunTimeLoopOnCardOrProcessor(TimeLoop<Mode>& loop, NodeStateArrays<Mode>& state,
                                     const NodeMedium<Mode>& medium, const StepParameters& params,
                                     const std::vector<TimeStepHook<Mode>*>& hooks,
                                     GpuContext& context, const GpuSettings& settings,
                                     CalculationHost& messages, CKorLibError& error,
                                     std::string& status);

}  // namespace kor::core
