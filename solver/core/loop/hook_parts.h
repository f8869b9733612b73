#pragma once
// The row parts of hooks as the loop runs them on the pool's bands
// (time_step_hook.h): a part is one stage of one hook's method; a run is
// the parts one pool run takes, each band calling every part with its rows
// in order.

#include <cstdint>
#include <vector>

#include "solver/core/grid/row_bands.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

template <class Mode>
struct HookPart {
  TimeStepHook<Mode>* hook;
  HookMethod method;
  int stage;
};

template <class Mode>
using HookRun = std::vector<HookPart<Mode>>;

template <class Mode>
void RunPartsOnRows(const HookRun<Mode>& parts, const TimePhaseContext<Mode>& ctx, RowRange rows) {
  for (const HookPart<Mode>& part : parts) part.hook->Rows(part.method, part.stage, ctx, rows);
}

// The hooks' parts that the bands of one node pass take on, each band with
// its own rows chunk by chunk: those before its pass (the port phase) and
// those after it. The schedule fills them in, the node-pass runner runs
// them and says what they cost.
template <class Mode>
struct PassHooks {
  const HookRun<Mode>* before = nullptr;
  const HookRun<Mode>* after = nullptr;
  TimePhaseContext<Mode> ctx;
  bool ran = false;  // the node pass took them on
  // The hook time of the band that ended last, before and after its pass.
  int64_t beforeTicks = 0;
  int64_t afterTicks = 0;

  bool Any() const { return before || after; }
};

}  // namespace kor::core
