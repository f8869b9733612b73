// Texts of the three status-bar panes, sent to the registered main frame.
// Calculation threads call these directly; the frame's implementation takes
// the text to its own thread.

#include <mutex>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

namespace kor {

namespace {

// Held while the sink is called, so that unregistering waits for a call in
// progress (see SetMainFrame).
std::mutex g_FrameMutex;
platform::StatusSink* g_MainFrame = nullptr;  // guarded by g_FrameMutex

void SetPane(int pane, const std::string& text, bool redrawWindow) {
  std::lock_guard<std::mutex> lock(g_FrameMutex);
  if (g_MainFrame) g_MainFrame->SetPaneText(pane, text, redrawWindow);
}

}  // namespace

void SetMainFrame(platform::StatusSink* frame) {
  std::lock_guard<std::mutex> lock(g_FrameMutex);
  g_MainFrame = frame;
}

void SetStatusPane0(const std::string& text) {
  SetPane(0, text, true);
}
void SetStatusPane1(const std::string& text) {
  SetPane(1, text, true);
}

// Only the pane changes; the window is not redrawn.
void SetStatusPane2(const std::string& text) {
  SetPane(2, text, false);
}

// A C string is shown as it is: percent signs are not format directives.
void SetStatusPane0Text(const char* text) {
  SetPane(0, text ? text : "", true);
}
void SetStatusPane1Text(const char* text) {
  SetPane(1, text ? text : "", true);
}

void services_internal::ResetStatus() {
  std::lock_guard<std::mutex> lock(g_FrameMutex);
  g_MainFrame = nullptr;
}

}  // namespace kor
