// Every solver-mode variant of the core that exists, in one place.
#include "solver/core/grid/mode_traits.h"
#include "solver/core/loop/node_medium_impl.h"
#include "solver/core/loop/time_loop_impl.h"

namespace kor::core {

template class NodeMedium<XModeTraits>;
template class NodeMedium<HModeTraits>;

template class TimeLoop<XModeTraits>;
template class TimeLoop<HModeTraits>;

}  // namespace kor::core
