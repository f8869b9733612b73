#pragma once
// The clock and the sleep behind every bounded wait of the result files
// (open retries, the wait for the field viewer). Production code uses the
// system clock; tests hand in a clock whose sleeps only advance a counter, so
// no test waits for a real time-out.

#include <cstdint>

namespace kor::core {

class RetryClock {
 public:
  virtual ~RetryClock() = default;
  // Monotonic milliseconds; only differences matter.
  virtual int64_t NowMs() = 0;
  virtual void SleepMs(int milliseconds) = 0;
};

// The steady clock of the process and a real sleep. Thread-safe.
RetryClock& SystemRetryClock();

// Monotonic milliseconds of the system clock (bounds the open retries).
int64_t GetTickMs();

}  // namespace kor::core
