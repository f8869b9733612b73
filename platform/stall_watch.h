#pragma once
// The watch over work asked to end that is ended by force only when it stops
// moving. A loaded machine may slow an ending far beyond any fixed time, so
// the work gets the time it needs as long as its progress count (whatever
// the owner counts: turns of a loop, processor time) moves on.

#include <chrono>
#include <cstdint>

namespace platform {

class StallWatch {
 public:
  using Clock = std::chrono::steady_clock;
  explicit StallWatch(Clock::duration stallLimit) : stallLimit_(stallLimit) {}

  // The end was asked for at now, with the count at progress.
  void Start(uint64_t progress, Clock::time_point now) {
    progress_ = progress;
    since_ = now;
  }
  // True once the count has not moved for the stall limit.
  bool Stalled(uint64_t progress, Clock::time_point now) {
    if (progress != progress_) Start(progress, now);
    return now - since_ >= stallLimit_;
  }

 private:
  Clock::duration stallLimit_;
  uint64_t progress_ = 0;
  Clock::time_point since_;
};

}  // namespace platform
