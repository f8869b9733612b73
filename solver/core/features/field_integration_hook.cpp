/*
 * Hands each finished step's written slot to the field integration and keeps track of when the
 * step of time enters and reaches the window.
 */
#include "solver/core/features/field_integration_hook.h"

#include "foundation/fields/field_integrated.h"

namespace kor::core {

template <class Mode>
bool FieldIntegrationCardHook<Mode>::NeedsHostState(const TimePhaseContext<Mode>& ctx) const {
  // The state is needed only while the integration is active, the window has not ended and t has
  // reached the window start.
  return this->integration_.IsActive() && !this->windowEnded_ &&
         ctx.t >= this->integration_.GetWindowStart();
}

template <class Mode>
bool FieldIntegrationHookOf<Mode>::Accumulate(const Context& ctx) {
  bool windowEnd = false;
  if (integration_.IsActive()) {
    const double tMin = integration_.GetWindowStart();
    const double tMax = integration_.GetWindowEnd();
    // The end needs an earlier entry. Example: with window [1, 2] and steps at 0.5, 1.5 and 2.5,
    // entry happens at 1.5 and the end at 2.5. A run whose first step is past 2 never enters, so
    // it never ends.
    if (windowEntered_ && !windowEnded_ && tMax <= ctx.t) {
      windowEnded_ = true;
      windowEnd = true;
    }
    if (!windowEntered_ && tMin <= ctx.t && ctx.t <= tMax) windowEntered_ = true;
  }
  // Runs on every step, even when inactive or after the end.
  integration_.AccumulateStep(ctx.t, ctx.nT, ctx.state->level[Mode::WrittenLevel(ctx.phase)]);
  // Only the first error is kept.
  if (integration_.HasError() && !ctx.error->IsError())
    ctx.error->CopyFrom(integration_.GetError());
  return windowEnd;
}

template class FieldIntegrationHookOf<XModeTraits>;
template class FieldIntegrationHookOf<HModeTraits>;
template class FieldIntegrationCardHook<XModeTraits>;
template class FieldIntegrationCardHook<HModeTraits>;

}  // namespace kor::core
