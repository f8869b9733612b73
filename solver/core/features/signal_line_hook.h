#pragma once
// SignalLineHook: starts the signal-file line of each step of time (nT and
// t) before the input ports append their columns; it goes first in the hook
// list of a step that writes a signal file.
//
// Contract (Excite): writes nothing into the state; a failed write sets the
// error. On the card path it runs on the host as on the processor and needs
// no node of the card.

#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/features/input_port_hook.h"

namespace kor::core {

class SignalLineHook final : public TimeStepHook<XModeTraits>, public GpuCardHook {
 public:
  explicit SignalLineHook(PortSignalSink sink) : sink_(std::move(sink)) {}
  unsigned Methods() const override { return kHookExcite; }
  void Excite(const Context& ctx) override;

  std::string AddCardRecords(GpuStepRecords&) const override { return {}; }
  bool NeedsHostState(const XPhaseContext&) const override { return false; }

 private:
  PortSignalSink sink_;
};

}  // namespace kor::core
