/*
 * Turns the process's command line and environment into a GpuSettings record. HasCpuSwitch and
 * FindGpuSwitchCard scan whole arguments, and GpuMinNodesFromText reads the node threshold.
 * GpuSettingsOfProcess combines them, taking the card from the solver services when they report a
 * GPU request and from the switch otherwise.
 */
#include "solver/core/gpu_switches.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "foundation/solver_services.h"
#include "platform/opencl_devices.h"

namespace kor::core {

namespace {

bool IsPrefix(char c) {
  return c == '-' || c == '/';
}

}  // namespace

bool HasCpuSwitch(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg.size() == 4 && IsPrefix(arg[0]) && strncasecmp(arg.c_str() + 1, "CPU", 3) == 0)
      return true;
  return false;
}

std::optional<int> FindGpuSwitchCard(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.size() < 4 || !IsPrefix(arg[0]) || strncasecmp(arg.c_str() + 1, "GPU", 3) != 0)
      continue;
    // A switch of exactly four characters means card 0. Longer text with neither ':' nor '=' after
    // GPU, such as "/GPUS", is skipped and the search goes on.
    if (arg.size() == 4) return 0;
    if (arg[4] == ':' || arg[4] == '=') {
      // strtol gives 0 when no digits follow, so "/GPU:" selects card 0. A value beyond int is
      // clamped, so "/GPU:99999999999" becomes INT_MAX.
      const long card = std::strtol(arg.c_str() + 5, nullptr, 10);
      return static_cast<int>(std::clamp<long>(card, INT_MIN, INT_MAX));
    }
  }
  return std::nullopt;
}

int64_t GpuMinNodesFromText(const char* text) {
  if (!text) return kDefaultGpuMinNodes;
  // Text with no leading number reads as 0, not as the default; only an unset variable gives
  // kDefaultGpuMinNodes.
  return std::strtoll(text, nullptr, 10);
}

GpuSettings GpuSettingsOfProcess() {
  GpuSettings settings;
  const std::vector<std::string> args = GetProcessArguments();
  settings.cpuSwitch = HasCpuSwitch(args);
  if (IsGpuRequested())
    settings.requestedCard = GetGpuCardIndex();
  else
    settings.requestedCard = FindGpuSwitchCard(args);
  // Read-only use of the environment; the process sets no variable after start-up.
  settings.minNodes = GpuMinNodesFromText(std::getenv("KOR_GPU_MIN_NODES"));
  settings.deviceType = platform::ClDeviceTypeFromEnvironment();
  return settings;
}

}  // namespace kor::core
