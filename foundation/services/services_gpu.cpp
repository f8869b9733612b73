// The KOR_GPU value. The "Compute on GPU" command changes it while
// calculation threads read it, so the process keeps its own copy behind the
// value mutex; the program reads the environment once at start-up and hands
// the text in.

#include <climits>
#include <cstdlib>
#include <optional>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

namespace kor {

namespace {

constexpr size_t kKeptLength = 31;

struct GpuEnvironment {
  std::string kept;     // the text found at start-up, at most 31 characters
  bool isSet = false;   // the current value exists
  std::string current;  // the current value of KOR_GPU in this process
};

GpuEnvironment g_Gpu;  // guarded by ValueMutex

// The text read as a decimal integer the way atoi reads it (leading blanks,
// a sign, digits; 0 when there are none), kept within the range of int.
int ReadInteger(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Requires: ValueMutex held.
void SwitchLocked(int on) {
  g_Gpu.isSet = true;
  if (on && ReadInteger(g_Gpu.kept) >= 1)
    g_Gpu.current = g_Gpu.kept;
  else
    g_Gpu.current = on ? '1' : '0';
}

// Requires: ValueMutex held.
bool RequestedLocked() {
  return g_Gpu.isSet && ReadInteger(g_Gpu.current) > 0;
}

}  // namespace

void InitGpuEnvironment(const std::optional<std::string>& startUpValue, int computeGpu) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Gpu.isSet = startUpValue.has_value();
  g_Gpu.current = startUpValue.value_or(std::string());
  g_Gpu.kept = g_Gpu.current.substr(0, kKeptLength);
  if (computeGpu && !RequestedLocked()) SwitchLocked(1);
}

void SetGpuEnvironment(int on) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  SwitchLocked(on);
}

int IsGpuRequested() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return RequestedLocked() ? 1 : 0;
}

int GetGpuCardIndex() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  int value = ReadInteger(g_Gpu.kept);
  return value < 1 ? 0 : value - 1;
}

std::string GetGpuEnvironmentValue() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_Gpu.isSet ? g_Gpu.current : std::string();
}

void services_internal::ResetGpu() {
  std::lock_guard<std::mutex> lock(ValueMutex());
  g_Gpu = GpuEnvironment();
}

}  // namespace kor
