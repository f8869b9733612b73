#pragma once
// SIGINT, SIGTERM and SIGHUP handed to the Qt event loop: the signal handler
// only writes the signal's time to a pipe (safe in a handler); a socket
// notifier on the pipe calls the callback on the GUI thread, once per
// request to end (platform/stop_requests.h: the signals within a moment of
// the first are one). While the object lives the signals no longer end the
// process by themselves (one ignored when the program started, or when the
// object was made, stays ignored: platform::TerminationSignalSet). The object
// unblocks them in the GUI thread (a program that blocked them from its
// start gets the ones that came meanwhile) and puts that thread's mask
// back when it goes. A program that blocked them before answers them to its
// end: once the object has gone, a late signal is dropped while the program
// ends with its own result; otherwise the handlers are put back.

#include <QObject>
#include <functional>

#include "platform/stop_requests.h"

class QSocketNotifier;

namespace platform::ui {

class TerminationSignals : public QObject {
 public:
  // signalled(number): the count of the requests received so far (1 for
  // the first), as requests counts them (borrowed; outlives the object).
  // Only one object may live at a time.
  explicit TerminationSignals(std::function<void(int number)> signalled,
                              platform::StopRequests& requests = platform::ProgramStopRequests(),
                              QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  void ReadPipe();

  std::function<void(int)> signalled_;
  platform::StopRequests& requests_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform::ui
