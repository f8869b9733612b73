#include "solver/core/features/signal_line_hook.h"

namespace kor::core {

void SignalLineHook::Excite(const Context& ctx) {
  WriteSignalLineStart(sink_.path, sink_.owner, ctx.nT, ctx.t, sink_.formats, *ctx.error);
}

}  // namespace kor::core
