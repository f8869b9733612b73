#pragma once
// One connection to an X server, opened and closed to learn whether the
// toolkit's own connection can be made, under a time limit: a server that
// accepts and never answers (a frozen server, an `ssh -X` forwarding whose
// link has stalled) would hold libxcb's connect for good. The connection is
// made on a thread of its own while the calling thread waits for it and for
// the termination signals (platform/termination_signal_set.h), which the
// caller has blocked: one sent during the wait is taken at once.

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
DisplayCheck CheckXDisplay(const std::string& display, std::chrono::milliseconds limit);

}  // namespace platform
