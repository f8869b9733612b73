#include "platform/stop_requests.h"

namespace platform {

namespace {

// A signal another process sent with kill, sigqueue or tgkill: only then
// does si_pid name the sender.
bool SentByProcess(const TerminationSignal& signal) {
  return (signal.code == SI_USER || signal.code == SI_QUEUE || signal.code == SI_TKILL) &&
         signal.sender > 0;
}

}  // namespace

TerminationSignal SignalFromInfo(const siginfo_t& info, std::chrono::steady_clock::time_point at) {
  TerminationSignal signal;
  signal.number = info.si_signo;
  signal.code = info.si_code;
  signal.sender = info.si_pid;
  signal.at = at;
  return signal;
}

bool StopRequests::Take(const TerminationSignal& signal) {
  const bool sameRequest = count_ > 0 && SentByProcess(signal) && SentByProcess(first_) &&
                           signal.sender == first_.sender && signal.at >= first_.at &&
                           signal.at - first_.at < kMoment;
  if (sameRequest) return false;
  ++count_;
  first_ = signal;
  return true;
}

}  // namespace platform
