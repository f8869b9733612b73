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
template class RectNodeCalculation<HModeTraits>;

std::unique_ptr<StepCalculation> MakeXModeCalculation(CalculationHost& host,
                                                      const RunSettings& settings) {
  return std::make_unique<CKorVXHRectNode>(host, settings);
}

std::unique_ptr<StepCalculation> MakeHModeCalculation(CalculationHost& host,
                                                      const RunSettings& settings) {
  return std::make_unique<CKorVXHRectNodeH>(host, settings);
}

}  // namespace kor::core
