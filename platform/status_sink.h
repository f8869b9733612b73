#pragma once
// What the engine needs of the application's windows, seen from the engine:
// the three status-bar panes of the main frame and the "start the field
// viewer" command of the main view. The application registers
// implementations; the Qt one queues the calls to the GUI thread, the
// headless runner prints or drops them, tests record them. The engine never
// touches a widget.

#include <string>

namespace platform {

// The main frame's status bar (panes 0, 1, 2). Called from any thread.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  // Shows text in pane 0..2; redrawWindow asks for the whole main window to
  // be redrawn at once as well.
  virtual void SetPaneText(int pane, const std::string& text, bool redrawWindow) = 0;
};

// The solver view whose "Field and topology" command starts the field viewer.
class FieldViewerCommand {
 public:
  virtual ~FieldViewerCommand() = default;
  virtual void RunFieldAndTopologyCommand() = 0;
};

// The main window: the target of the closing request at the end of a batch run.
class MainWindowHandle {
 public:
  virtual ~MainWindowHandle() = default;
  virtual bool IsWindow() const = 0;
  virtual void PostClose() = 0;
};

}  // namespace platform
