#include "platform/stop_requests.h"

namespace platform {

bool StopRequests::Take(Clock::time_point at) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A signal taken out of order (its time read before the first's) is
  // within the moment too.
  if (count_ > 0 && at - first_ < kMoment) return false;
  ++count_;
  first_ = at;
  return true;
}

int StopRequests::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

StopRequests& ProgramStopRequests() {
  static StopRequests requests;
  return requests;
}

}  // namespace platform
