#pragma once
// A viewer ended by SIGTERM, SIGINT or SIGHUP ends as File > Exit ends it:
// the open dialogs and menus are cancelled, work in progress is asked to
// stop, and the main window closes, so that every document lets go of its
// files as on a close (a field frame's shown flag, a pattern's result and
// cache files).

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/termination_signals.h"

namespace platform::ui {

class EndOnTerminationSignals {
 public:
  // window outlives this object or is deleted before it. stopWork (may be
  // empty) asks the program's own work to end (a computation the window's
  // close would wait for); it is called at the first signal and every
  // 100 ms after it, since work started meanwhile would not see one request.
  explicit EndOnTerminationSignals(QWidget& window, std::function<void()> stopWork = {});
  ~EndOnTerminationSignals();
  EndOnTerminationSignals(const EndOnTerminationSignals&) = delete;
  EndOnTerminationSignals& operator=(const EndOnTerminationSignals&) = delete;

 private:
  void Signalled(int number);

  QPointer<QWidget> window_;
  std::function<void()> stopWork_;
  QPointer<QTimer> repeat_;  // a child of the window
  std::unique_ptr<TerminationSignals> handoff_;
};

}  // namespace platform::ui
