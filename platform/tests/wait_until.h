// The wait of the whole-program tests for a state (a file written, a
// window shown, a value stored): polled until it holds, bounded by wall
// time. The bound only ends a test that failed, so it is far above what a
// loaded machine needs; no test waits a fixed time instead.
#pragma once

#include <chrono>
#include <thread>

namespace kor::test {

inline constexpr std::chrono::milliseconds kWaitBound{120000};

// Polls done every poll until it is true or bound has passed; done's last
// answer.
template <typename Done>
bool WaitUntil(Done&& done, std::chrono::milliseconds bound = kWaitBound,
               std::chrono::milliseconds poll = std::chrono::milliseconds(20)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace kor::test
