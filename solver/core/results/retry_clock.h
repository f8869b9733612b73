#pragma once
// The clock and the sleep behind every bounded wait of the result files
// (open retries, the wait for the field viewer). Production code uses the
// system clock; tests hand in a clock whose sleeps only advance a counter, so
// no test waits for a real time-out.

#include <atomic>
#include <cstdint>

namespace kor::core {

class RetryClock {
 public:
  virtual ~RetryClock() = default;
  // Monotonic milliseconds; only differences matter.
  virtual int64_t NowMs() = 0;
  virtual void SleepMs(int milliseconds) = 0;
  // True once the wait is no longer wanted (the calculation was asked to
  // stop): a retry ends at once instead of waiting out its time.
  virtual bool StopRequested() { return false; }
};

// The system clock for the waits of one calculation: its stop request (the
// running flag cleared) ends them.
class StoppableRetryClock final : public RetryClock {
 public:
  explicit StoppableRetryClock(const std::atomic<int>& running) : running_(running) {}
  int64_t NowMs() override;
  void SleepMs(int milliseconds) override;
  bool StopRequested() override { return running_.load(std::memory_order_relaxed) == 0; }

 private:
  const std::atomic<int>& running_;
};

// The steady clock of the process and a real sleep. Thread-safe.
RetryClock& SystemRetryClock();

// Monotonic milliseconds of the system clock (bounds the open retries).
int64_t GetTickMs();

}  // namespace kor::core
