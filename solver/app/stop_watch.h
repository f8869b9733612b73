#pragma once
// The watch over a run asked to stop by a signal: the process is ended by
// force only when the run's progress count (CSolvix_HDoc::Progress) has
// stood still for the stall limit.

#include <chrono>

#include "platform/stall_watch.h"

namespace kor::app {

inline constexpr std::chrono::steady_clock::duration kStopStallLimit = std::chrono::seconds(5);

class StopWatch : public platform::StallWatch {
 public:
  explicit StopWatch(Clock::duration stallLimit = kStopStallLimit) : StallWatch(stallLimit) {}
};

}  // namespace kor::app
