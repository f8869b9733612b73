#pragma once
// The toolkit's messages while its application object is being made. Qt
// ends the process through qFatal (abort, exit code 134) when its platform
// cannot start: a display that refuses a second client, or went away after
// the program's own check. While the object lives, a fatal message calls
// the program's own ending instead, and the other messages are held: passed
// on when the object goes (the start went well), dropped when the start
// failed, so that one line says what happened.

#include <QtGlobal>
#include <functional>

namespace platform::ui {

class ToolkitStartMessages {
 public:
  // failed is called on the toolkit's fatal message and must not return.
  // Only one object may live at a time.
  explicit ToolkitStartMessages(std::function<void()> failed);
  ~ToolkitStartMessages();
  ToolkitStartMessages(const ToolkitStartMessages&) = delete;
  ToolkitStartMessages& operator=(const ToolkitStartMessages&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace platform::ui
