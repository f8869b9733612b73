/*
 * Each Excite starts the step's signal-file line with nT and t; a failed write sets ctx.error.
 */
#include "solver/core/features/signal_line_hook.h"

namespace kor::core {

template <class Mode>
void SignalLineHookOf<Mode>::Excite(const Context& ctx) {
  WriteSignalLineStart(sink_.path, sink_.owner, ctx.nT, ctx.t, sink_.formats, *ctx.error);
}

// Both modes are instantiated here because the header declares them extern.
template class SignalLineHookOf<XModeTraits>;
template class SignalLineHookOf<HModeTraits>;

}  // namespace kor::core
