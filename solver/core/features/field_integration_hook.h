#pragma once
// FieldIntegrationHook: hands the level slot just written to the step's
// frequency-domain field integration after every step of time. The
// integration governs the sums and, at the first step at or after its
// window end, writes the distribution and pattern files; this hook only
// tells that call apart (Accumulate returns true), so its time counts as the
// window end and not as accumulation.
//
// Contract (Accumulate): reads the finished new level (node n at
// level[k][n], stride 1), writes nothing into the state; an error of the
// integration becomes the step's error. On the card path it asks for the
// state only while the window is open.

#include <string>

#include "solver/core/card/gpu_time_step.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor {
class CFieldIntegrated;
}  // namespace kor

namespace kor::core {

template <class Mode>
class FieldIntegrationHookOf : public TimeStepHook<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  // integration is borrowed and must outlive the hook. Requires: Setup and
  // SetComponentStride(1) done for the step's grid.
  explicit FieldIntegrationHookOf(CFieldIntegrated& integration) : integration_(integration) {}

  unsigned Methods() const override { return kHookAccumulate; }
  bool Accumulate(const Context& ctx) override;

  // Window bookkeeping: entered once a step of time lay inside it, ended
  // once a step of time reached its end after entering.
  bool WindowEntered() const { return windowEntered_; }
  bool WindowEnded() const { return windowEnded_; }

 protected:
  CFieldIntegrated& integration_;
  bool windowEntered_ = false;
  bool windowEnded_ = false;
};

extern template class FieldIntegrationHookOf<XModeTraits>;
extern template class FieldIntegrationHookOf<HModeTraits>;

// The hook with its card role: it asks for the state while its window is
// open.
template <class Mode>
class FieldIntegrationCardHook final : public FieldIntegrationHookOf<Mode>,
                                       public GpuCardHookOf<Mode> {
 public:
  using FieldIntegrationHookOf<Mode>::FieldIntegrationHookOf;
  std::string AddCardRecords(GpuStepRecords&) const override { return {}; }
  bool NeedsHostState(const TimePhaseContext<Mode>& ctx) const override;
};

extern template class FieldIntegrationCardHook<XModeTraits>;
extern template class FieldIntegrationCardHook<HModeTraits>;
using FieldIntegrationHook = FieldIntegrationCardHook<XModeTraits>;

}  // namespace kor::core
