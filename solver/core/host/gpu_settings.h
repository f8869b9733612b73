#pragma once
// Where a step wants to calculate: the card choice of its run settings,
// a plain record the start-up fills from the CPU and GPU switches of the
// command line, KOR_GPU, KOR_GPU_MIN_NODES and KOR_OPENCL_DEVICE_TYPE.

#include <cstdint>
#include <optional>

namespace kor::core {

// OpenCL's device-type bits (cl_device_type), kept here as plain numbers so
// that the settings need no OpenCL header; the card layer checks that they
// agree with the library's values.
using GpuDeviceType = uint64_t;
inline constexpr GpuDeviceType kGpuDeviceTypeGpu = 1 << 2;  // CL_DEVICE_TYPE_GPU

struct GpuSettings {
  bool cpuSwitch = false;            // the CPU switch wins over everything
  std::optional<int> requestedCard;  // none: calculate on the processor
  std::optional<int64_t> minNodes;   // none: the mode's threshold
  GpuDeviceType deviceType = kGpuDeviceTypeGpu;
};

}  // namespace kor::core
