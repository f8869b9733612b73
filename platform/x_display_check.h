#pragma once
// One connection to an X server, opened to learn whether the toolkit's own
// connection can be made, under a time limit: a server that
// accepts and never answers (a frozen server, an `ssh -X` forwarding whose
// link has stalled) would hold libxcb's connect for good. The connection is
// made on a thread of its own while the calling thread waits for it and for
// the termination signals (platform/termination_signal_set.h), which the
// caller has blocked: one sent during the wait is taken at once, and
// counted among the program's stop requests (platform/stop_requests.h).

#include <chrono>
#include <string>

namespace platform {

struct DisplayCheck {
  // Empty when the display can be opened and has the screen it names;
  // otherwise why not, for a console line.
  std::string problem;
  // The termination signal taken during the wait (0: none); the check was
  // given up.
  int signal = 0;
};

// display as DISPLAY or the toolkit's -display option give it. A connection
// still being made when the limit passes, or when a signal comes, is left
// to its thread, which ends with the process (its library stays loaded).
// A good connection is held open until LetGoOfDisplayCheck: a server that
// resets when its last client leaves would reset between the check and the
// toolkit's own connection, and drop that.
DisplayCheck CheckXDisplay(const std::string& display, std::chrono::milliseconds limit);

// Closes the connection the last check holds, if any: once the toolkit has
// its own connection, or goes on without one. Start-up only.
void LetGoOfDisplayCheck();

}  // namespace platform
