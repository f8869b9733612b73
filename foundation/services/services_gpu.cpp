// The KOR_GPU value. The "Compute on GPU" command changes it while
// calculation threads read it, and setenv is not safe while other threads
// may read the environment, so the process keeps its own copy behind the
// value mutex and touches the environment only at start-up.

#include <climits>
#include <cstdlib>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

namespace kor {

namespace {

constexpr const char* kVariable = "KOR_GPU";
constexpr size_t kKeptLength = 31;

struct GpuEnvironment {
  bool initialised = false;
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
void ReadEnvironmentLocked() {
  const char* value = std::getenv(kVariable);
  g_Gpu.initialised = true;
  g_Gpu.isSet = value != nullptr;
  g_Gpu.current = value ? value : "";
  g_Gpu.kept = value ? std::string(value).substr(0, kKeptLength) : std::string();
}

// Requires: ValueMutex held.
void InitialiseLocked() {
  if (!g_Gpu.initialised) ReadEnvironmentLocked();
}

// Requires: ValueMutex held.
void SwitchLocked(int on) {
  InitialiseLocked();
  g_Gpu.isSet = true;
  if (on && ReadInteger(g_Gpu.kept) >= 1)
    g_Gpu.current = g_Gpu.kept;
  else
    g_Gpu.current = on ? '1' : '0';
}

// Requires: ValueMutex held.
bool RequestedLocked() {
  InitialiseLocked();
  return g_Gpu.isSet && ReadInteger(g_Gpu.current) > 0;
}

}  // namespace

void InitGpuEnvironment(int computeGpu) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  ReadEnvironmentLocked();
  if (computeGpu && !RequestedLocked()) {
    SwitchLocked(1);
    // Start-up only: no other thread reads the environment yet.
    setenv(kVariable, g_Gpu.current.c_str(), 1);
  }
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
  InitialiseLocked();
  int value = ReadInteger(g_Gpu.kept);
  return value < 1 ? 0 : value - 1;
}

std::string GetGpuEnvironmentValue() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  InitialiseLocked();
  return g_Gpu.isSet ? g_Gpu.current : std::string();
}

void services_internal::ResetGpu() {
  std::lock_guard<std::mutex> lock(ValueMutex());
  g_Gpu = GpuEnvironment();
}

}  // namespace kor
