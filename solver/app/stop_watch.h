#pragma once
// The watch over a run asked to stop by a signal. A loaded machine may slow
// the run's end (its last turn, its files, its time report) far beyond any
// fixed time, so the run gets the time it needs as long as it moves on: the
// process is ended by force only when the run's progress count
// (CSolvix_HDoc::Progress) has stood still for the stall limit.

#include <chrono>
#include <cstdint>

namespace kor::app {

inline constexpr std::chrono::steady_clock::duration kStopStallLimit = std::chrono::seconds(5);

class StopWatch {
 public:
  using Clock = std::chrono::steady_clock;
  explicit StopWatch(Clock::duration stallLimit = kStopStallLimit) : stallLimit_(stallLimit) {}

  // The stop was asked for at now, with the run's count at progress.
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

}  // namespace kor::app
