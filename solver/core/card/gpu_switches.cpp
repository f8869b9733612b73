#include "solver/core/card/gpu_switches.h"

#include <cstdlib>
#include <type_traits>

#include "platform/opencl_api.h"
#include "solver/core/host/gpu_settings.h"

namespace kor::core {

// The settings keep OpenCL's device types as plain numbers.
static_assert(std::is_same_v<GpuDeviceType, cl_device_type>);
static_assert(kGpuDeviceTypeGpu == CL_DEVICE_TYPE_GPU);

std::optional<int64_t> GpuMinNodesFromText(const char* text) {
  if (!text) return std::nullopt;
  return std::strtoll(text, nullptr, 10);
}

}  // namespace kor::core
