// Result code and closing message of the last run: written by the Run's
// calculation thread (and at start-up), read by the user-interface thread.

#include <atomic>
#include <cstring>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

namespace kor {

namespace {

std::atomic<int> g_RunResult{0};
std::string g_LastRunMessage;  // guarded by ValueMutex

}  // namespace

void SetRunResult(int code) {
  g_RunResult.store(code);
}
int GetRunResult() {
  return g_RunResult.load();
}

void SetLastRunMessage(const char* text) {
  std::string kept = text ? std::string(text, strnlen(text, kMaxLastRunMessage)) : std::string();
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_LastRunMessage = std::move(kept);
}

std::string GetLastRunMessage() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_LastRunMessage;
}

void services_internal::ResetRunResult() {
  g_RunResult.store(0);
  std::lock_guard<std::mutex> lock(ValueMutex());
  g_LastRunMessage.clear();
}

}  // namespace kor
