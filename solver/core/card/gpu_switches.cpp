#include "solver/core/card/gpu_switches.h"

#include <cstdlib>

namespace kor::core {

std::optional<int64_t> GpuMinNodesFromText(const char* text) {
  if (!text) return std::nullopt;
  return std::strtoll(text, nullptr, 10);
}

}  // namespace kor::core
