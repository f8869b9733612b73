#pragma once
// Termination signals counted as the user's requests to end. One sender
// often sends a pair at once (`timeout` signals the program and then its
// process group): signals that one process sends within a moment of the
// request's first are that one request, to be answered the ordinary way.
// A signal from another process, one sent later, and each one from the
// kernel (the terminal's Ctrl+C, a hang-up) is a new request.

#include <sys/types.h>

#include <chrono>
#include <csignal>

namespace platform {

struct TerminationSignal {
  int number = 0;
  int code = 0;      // si_code: who sent it
  pid_t sender = 0;  // si_pid, meaningful for a signal a process sent
  std::chrono::steady_clock::time_point at;
};

// The signal siginfo describes, taken at the time given.
TerminationSignal SignalFromInfo(const siginfo_t& info, std::chrono::steady_clock::time_point at);

class StopRequests {
 public:
  // Signals of one sender within this time of the request's first are one.
  static constexpr std::chrono::steady_clock::duration kMoment = std::chrono::seconds(1);

  // True when the signal is a new request (the first, or a later one).
  bool Take(const TerminationSignal& signal);
  // The requests taken so far.
  int Count() const { return count_; }

 private:
  int count_ = 0;
  TerminationSignal first_;  // the first signal of the last request
};

}  // namespace platform
