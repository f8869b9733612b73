#pragma once
// Where a step wants to calculate, as the process was started: the CPU and
// GPU switches of the command line and the KOR_GPU and KOR_GPU_MIN_NODES
// settings, read once per step into a plain record.
//
// Switches are whole arguments (the shell has split and unquoted them):
// "-CPU" or "/CPU" in any case; "-GPU" or "/GPU" (card 0), "/GPU:n" and
// "/GPU=n" (card n, 0 when no number can be read). "/CPUX" and "/GPUS" are
// no switches.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/opencl_api.h"

namespace kor::core {

inline constexpr int64_t kDefaultGpuMinNodes = 60000;

bool HasCpuSwitch(const std::vector<std::string>& args);
// The card number of the first GPU switch; none when there is no switch.
std::optional<int> FindGpuSwitchCard(const std::vector<std::string>& args);

// KOR_GPU_MIN_NODES's text read as a 64-bit integer; kDefaultGpuMinNodes
// when the text is null (unset).
int64_t GpuMinNodesFromText(const char* text);

struct GpuSettings {
  bool cpuSwitch = false;            // the CPU switch wins over everything
  std::optional<int> requestedCard;  // none: calculate on the processor
  int64_t minNodes = kDefaultGpuMinNodes;
  cl_device_type deviceType = CL_DEVICE_TYPE_GPU;
};

// The settings of this process: the arguments of GetProcessArguments, the
// KOR_GPU value of the solver services (KOR_GPU above 0 chooses its card
// and wins over a GPU switch), KOR_GPU_MIN_NODES and KOR_OPENCL_DEVICE_TYPE.
GpuSettings GpuSettingsOfProcess();

}  // namespace kor::core
