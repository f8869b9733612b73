#pragma once
// Where a step wants to calculate: the card choice of its run settings,
// a plain record the start-up fills from the CPU and GPU switches of the
// command line, KOR_GPU, KOR_GPU_MIN_NODES and KOR_OPENCL_DEVICE_TYPE.

#include <cstdint>
#include <optional>

#include "platform/opencl_api.h"

namespace kor::core {

inline constexpr int64_t kDefaultGpuMinNodes = 60000;

// KOR_GPU_MIN_NODES's text read as a 64-bit integer; kDefaultGpuMinNodes
// when the text is null (unset).
int64_t GpuMinNodesFromText(const char* text);

struct GpuSettings {
  bool cpuSwitch = false;            // the CPU switch wins over everything
  std::optional<int> requestedCard;  // none: calculate on the processor
  int64_t minNodes = kDefaultGpuMinNodes;
  cl_device_type deviceType = CL_DEVICE_TYPE_GPU;
};

}  // namespace kor::core
