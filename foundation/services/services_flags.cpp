// Batch flags: written by the user-interface thread at start-up and by the
// "AutoRun" command, read by calculation threads.

#include <atomic>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

namespace kor {

namespace {

// Each flag is an atomic 0 or 1, so calculation threads can read it without a lock while the
// user-interface thread writes it.
std::atomic<int> g_AutoRun{0};
std::atomic<int> g_CloseAlways{0};
std::atomic<int> g_ViewerSync{0};
std::atomic<int> g_TimeReport{0};

}  // namespace

int IsAutoRun() {
  return g_AutoRun.load();
}
void SetAutoRun() {
  g_AutoRun.store(1);
}
void ClearAutoRun() {
  g_AutoRun.store(0);
}
// fetch_xor with 1 flips 0 and 1 as a single atomic step, so two toggles at the same time cannot
// both read the old value.
void ToggleAutoRun() {
  g_AutoRun.fetch_xor(1);
}

int IsBatchCloseAlways() {
  return g_CloseAlways.load();
}
void SetBatchCloseAlways() {
  g_CloseAlways.store(1);
}

int IsViewerSyncMode() {
  return g_ViewerSync.load();
}
void SetViewerSyncMode() {
  g_ViewerSync.store(1);
}
void ClearViewerSyncMode() {
  g_ViewerSync.store(0);
}

int IsTimeReportOn() {
  return g_TimeReport.load();
}
void SetTimeReport() {
  g_TimeReport.store(1);
}
void ClearTimeReport() {
  g_TimeReport.store(0);
}

// Puts all four flags back to 0, the state a process starts in.
void services_internal::ResetFlags() {
  g_AutoRun.store(0);
  g_CloseAlways.store(0);
  g_ViewerSync.store(0);
  g_TimeReport.store(0);
}

}  // namespace kor
