#pragma once
// FrameServices: the main frame as the solver services see it while it
// lives: the status sink whose pane texts (from any thread) are shown on the
// GUI thread, latest text per pane, and the main-window handle that the end
// of a batch run asks to close.

#include "platform/status_sink.h"
#include "platform/ui/main_frame.h"
#include "solver/app/window/pane_text_queue.h"

namespace kor::app {

class FrameServices final : public platform::StatusSink, public platform::MainWindowHandle {
 public:
  // Registers with the solver services; frame outlives this object.
  explicit FrameServices(platform::ui::MainFrame& frame);
  // Unregisters first: no thread calls in afterwards.
  ~FrameServices() override;
  FrameServices(const FrameServices&) = delete;
  FrameServices& operator=(const FrameServices&) = delete;

  void SetPaneText(int pane, const std::string& text, bool redrawWindow) override;
  bool IsWindow() const override { return true; }
  void PostClose() override;

  // GUI thread: shows the texts gathered so far now.
  void FlushPanes() { panes_.Flush(); }

 private:
  platform::ui::MainFrame& frame_;
  PaneTextQueue panes_;
};

}  // namespace kor::app
