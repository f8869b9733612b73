/*
 * Supplies the clock readings behind the step timing records: steady nanosecond ticks for the
 * phases, the local wall-clock date and time with milliseconds, and the calling thread's user and
 * kernel CPU seconds.
 */
#include "solver/core/grid/calc_time_log.h"

#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <ctime>

namespace kor::core {

int64_t NowTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

LocalTime LocalTime::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  // Nanoseconds are truncated to whole milliseconds, so 999999999 ns gives 999.
  t.milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
  return t;
}

void StepTiming::ClearAfterStepNumber() {
  // The step number is saved across the reset to default values and then restored.
  int32_t keep = step;
  *this = StepTiming();
  step = keep;
}

bool CurrentThreadTimes(double& userSeconds, double& kernelSeconds) {
  rusage usage{};
  // On failure both outputs are left unchanged.
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return false;
  userSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6;
  kernelSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
  return true;
}

}  // namespace kor::core
