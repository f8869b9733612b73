/*
 * Ties a main frame to the solver services. The constructor registers this object as the main
 * frame and the window handle, and the destructor clears both in reverse order. Pane texts are
 * queued, and when applied they reach the frame's SetPaneText.
 */
#include "solver/app/window/frame_services.h"

#include "foundation/services/solver_services.h"
#include "platform/ui/close_after_dialogs.h"

namespace kor::app {

FrameServices::FrameServices(platform::ui::MainFrame& frame)
    : frame_(frame), panes_([this](int pane, const std::string& text) {
        frame_.SetPaneText(pane, QString::fromStdString(text));
      }) {
  kor::SetMainFrame(this);
  kor::SetMainWindowHandle(this);
}

FrameServices::~FrameServices() {
  kor::SetMainWindowHandle(nullptr);
  kor::SetMainFrame(nullptr);
}

void FrameServices::SetPaneText(int pane, const std::string& text, bool) {
  // The queued apply repaints the panes; a whole-window redraw adds nothing here.
  panes_.Post(pane, text);
}

void FrameServices::PostClose() {
  platform::ui::PostCloseAfterDialogs(frame_);
}

}  // namespace kor::app
