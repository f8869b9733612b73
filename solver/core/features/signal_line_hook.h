#pragma once
// SignalLineHook: starts the signal-file line of each step of time (nT and
// t) before the input ports append their columns; it goes first in the hook
// list of a step that writes a signal file.
//
// Contract (Excite): writes nothing into the state; a failed write sets the
// error. SignalLineHookOf<Mode> is the hook without card role;
// SignalLineCardHook<Mode> (SignalLineHook in the X-mode) also runs on the
// card path, on the host as on the processor, and needs no node of the card.

#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/features/input_port_hook.h"

namespace kor::core {

template <class Mode>
class SignalLineHookOf : public TimeStepHook<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  explicit SignalLineHookOf(PortSignalSink sink) : sink_(std::move(sink)) {}
  unsigned Methods() const override { return kHookExcite; }
  void AddStateRegions(const SNodeState&, std::vector<NodeRegion>&) const override {}
  void Excite(const Context& ctx) override;

 private:
  PortSignalSink sink_;
};

extern template class SignalLineHookOf<XModeTraits>;
extern template class SignalLineHookOf<HModeTraits>;

template <class Mode>
class SignalLineCardHook final : public SignalLineHookOf<Mode>, public GpuCardHookOf<Mode> {
 public:
  using SignalLineHookOf<Mode>::SignalLineHookOf;
  std::string AddCardRecords(GpuStepRecords&) const override { return {}; }
  bool NeedsHostState(const TimePhaseContext<Mode>&) const override { return false; }
};

using SignalLineHook = SignalLineCardHook<XModeTraits>;

}  // namespace kor::core
