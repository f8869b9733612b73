// Every solver-mode variant of the core that exists, in one place. Each
// NodePassRunner holds its node pass at three vector widths (SSE2, AVX2,
// AVX-512), built from one kernel and chosen per run.
#include "solver/core/grid/mode_traits.h"
#include "solver/core/loop/node_medium_impl.h"
#include "solver/core/loop/time_loop_impl.h"

namespace kor::core {

template class NodeMedium<XModeTraits>;
template class NodeMedium<HModeTraits>;

template class NodePassRunner<XModeTraits>;
template class NodePassRunner<HModeTraits>;
template class HookSchedule<XModeTraits>;
template class HookSchedule<HModeTraits>;
template class TimeLoop<XModeTraits>;
template class TimeLoop<HModeTraits>;

}  // namespace kor::core
