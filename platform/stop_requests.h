#pragma once
// Termination signals counted as the user's requests to end. One stop often
// reaches a program as several signals at once: `timeout` signals the
// program and then its process group, a wrapper script passes the TERM its
// group got on to its run, a closed terminal's shell passes its hang-up on
// and the kernel sends another. Signals that arrive within a moment of the
// request's first, from any sender, the kernel included, are that one
// request, to be answered the ordinary way. Only one after that moment (a
// second Ctrl+C, a second kill by hand) is a new request.

#include <chrono>
#include <mutex>

namespace platform {

class StopRequests {
 public:
  using Clock = std::chrono::steady_clock;
  // Signals within this time of the request's first are one.
  static constexpr Clock::duration kMoment = std::chrono::seconds(1);

  // True when a signal that arrived at the time given is a new request (the
  // first, or a later one).
  bool Take(Clock::time_point at);
  // The requests taken so far.
  int Count() const;

 private:
  mutable std::mutex mutex_;
  int count_ = 0;            // guarded by mutex_
  Clock::time_point first_;  // guarded by mutex_: the last request's first signal
};

// The program's requests: every part of it that takes termination signals
// (the display check at start-up, the batch run's signal thread, the
// window's hand-off) counts them here, so that one rule and one count hold
// for the whole process.
StopRequests& ProgramStopRequests();

}  // namespace platform
