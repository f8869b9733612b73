// Every solver mode's calculation object that exists, in one place. The
// member definitions are included here only, so each mode's calculation is
// compiled once.
#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/rect_node_files_impl.h"
#include "solver/core/calculation/rect_node_impl.h"
#include "solver/core/calculation/rect_node_loop_impl.h"
#include "solver/core/calculation/rect_node_prepare_impl.h"
#include "solver/core/calculation/rect_node_run_impl.h"

namespace kor::core {

template class RectNodeCalculation<XModeTraits>;

// The H-mode's line goes here, `template class RectNodeCalculation<HModeTraits>;`,
// once it has its ModeHooks and ModeIdentityOf specialisations and its hooks
// (the time-step hooks, the wall loads and the topology map exist for the
// X-mode only so far).

std::unique_ptr<StepCalculation> MakeXModeCalculation(CalculationHost& host,
                                                      const RunSettings& settings) {
  return std::make_unique<CKorVXHRectNode>(host, settings);
}

}  // namespace kor::core
