/*
 * Implements the retry clocks on the steady clock: both clocks read GetTickMs, and the stoppable
 * one sleeps through the process clock's real sleep.
 */
#include "solver/core/results/retry_clock.h"

#include <chrono>
#include <thread>

namespace kor::core {

namespace {

class SteadyRetryClock final : public RetryClock {
 public:
  int64_t NowMs() override { return GetTickMs(); }
  void SleepMs(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

int64_t StoppableRetryClock::NowMs() {
  return GetTickMs();
}

void StoppableRetryClock::SleepMs(int milliseconds) {
  SystemRetryClock().SleepMs(milliseconds);
}

RetryClock& SystemRetryClock() {
  static SteadyRetryClock clock;
  return clock;
}

int64_t GetTickMs() {
  using namespace std::chrono;
  // Whole milliseconds of steady_clock, which never goes backwards when the wall clock is changed.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kor::core
