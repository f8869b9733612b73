// The application's windows and processes as the engine sees them: the main
// window that a batch run closes, the view that starts the field viewer in
// "D" mode, and the viewer process kept for ending it.
//
// Each registration has its own mutex, held while the registered object is
// called, so that clearing a registration waits for a call in progress and
// the application may destroy the object once the clearing call returned.

#include <atomic>
#include <mutex>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

namespace kor {

namespace {

std::mutex g_ViewMutex;
platform::FieldViewerCommand* g_ActiveView = nullptr;  // guarded by g_ViewMutex
std::atomic<bool> g_ViewerStarted{false};              // set once, never cleared

std::mutex g_WindowMutex;
platform::MainWindowHandle* g_MainWindow = nullptr;  // guarded by g_WindowMutex
std::atomic<int> g_Closing{0};

ViewerProcessInfo g_ViewerProcess;  // guarded by ValueMutex

}  // namespace

void SetActiveView(platform::FieldViewerCommand* view) {
  std::lock_guard<std::mutex> lock(g_ViewMutex);
  g_ActiveView = view;
}

void StartSyncFieldsViewerOnce() {
  std::lock_guard<std::mutex> lock(g_ViewMutex);
  if (!g_ActiveView) return;
  if (g_ViewerStarted.exchange(true)) return;
  g_ActiveView->RunFieldAndTopologyCommand();
}

void SetMainWindowHandle(platform::MainWindowHandle* window) {
  std::lock_guard<std::mutex> lock(g_WindowMutex);
  g_MainWindow = window;
}

void SetClosing() {
  g_Closing.store(1);
}
int IsClosing() {
  return g_Closing.load();
}

void PostCloseToMainWindow() {
  if (g_Closing.load()) return;
  std::lock_guard<std::mutex> lock(g_WindowMutex);
  if (g_MainWindow && g_MainWindow->IsWindow()) g_MainWindow->PostClose();
}

void StoreViewerProcess(const ViewerProcessInfo& info) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_ViewerProcess = info;
}

ViewerProcessInfo GetViewerProcess() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_ViewerProcess;
}

void services_internal::ResetWindows() {
  {
    std::lock_guard<std::mutex> lock(g_ViewMutex);
    g_ActiveView = nullptr;
    g_ViewerStarted.store(false);
  }
  {
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    g_MainWindow = nullptr;
    g_Closing.store(0);
  }
  std::lock_guard<std::mutex> lock(ValueMutex());
  g_ViewerProcess = ViewerProcessInfo();
}

}  // namespace kor
