#pragma once
// GpuCardHookOf<Mode>: what a time-step hook gives the card path. A hook
// implements it beside TimeStepHook<Mode> when it can run with the card:
// its records name the nodes whose card-side work (port restores, boundary
// updates) replaces the hook's own RestoreAfterNodePass, UpdateBoundaries
// and RestoreAfterBoundaries, and the port nodes whose squares the host
// needs around Excite; Excite, SaveBeforeNodePass, WriteOutput and
// Accumulate keep running on the host (see gpu_time_step.h). A hook that
// acts around the node pass without this role keeps its step on the
// processor.

#include <string>

#include "solver/core/card/gpu_step_records.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

template <class Mode>
class GpuCardHookOf {
 public:
  virtual ~GpuCardHookOf() = default;
  // Adds the hook's records (port nodes, MAGNETIC port nodes, wall groups,
  // all made at set-up) to records. Returns the status text "CPU (...)"
  // when this step of the hook cannot go to the card, else "".
  // The records borrow the hook's arrays: the hook must outlive the card
  // run, and the card writes its wall history back into the groups' history
  // arrays at the end of the run.
  virtual std::string AddCardRecords(GpuStepRecords& records) const = 0;
  // Whether WriteOutput or Accumulate of phase ctx reads the whole state
  // (a field frame is written, an accumulation window is open). Hooks that
  // are no card hook are assumed to need it in every phase.
  virtual bool NeedsHostState(const TimePhaseContext<Mode>& ctx) const = 0;
};

using GpuCardHook = GpuCardHookOf<XModeTraits>;
using XHook = TimeStepHook<XModeTraits>;
using XPhaseContext = TimePhaseContext<XModeTraits>;

}  // namespace kor::core
