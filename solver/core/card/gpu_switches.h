#pragma once
// Where a step wants to calculate: the card choice of its run settings,
// a plain record the start-up fills from the CPU and GPU switches of the
// command line, KOR_GPU, KOR_GPU_MIN_NODES and KOR_OPENCL_DEVICE_TYPE.

#include <cstdint>
#include <optional>

#include "platform/opencl_api.h"

namespace kor::core {

// The X-mode's grid threshold (the mode card's minNodes, gpu_mode_card.h).
inline constexpr int64_t kDefaultGpuMinNodes = 60000;

// KOR_GPU_MIN_NODES's text read as a 64-bit integer; none when the text is
// null (unset): the mode's own threshold holds.
std::optional<int64_t> GpuMinNodesFromText(const char* text);

struct GpuSettings {
  bool cpuSwitch = false;            // the CPU switch wins over everything
  std::optional<int> requestedCard;  // none: calculate on the processor
  std::optional<int64_t> minNodes;   // none: the mode's threshold
  cl_device_type deviceType = CL_DEVICE_TYPE_GPU;
};

}  // namespace kor::core
