#include "platform/stop_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using Clock = platform::StopRequests::Clock;
using std::chrono::milliseconds;

// Signals that arrive within a moment (1 s) of a request's first are that
// request, whoever sent them; a later one is a new request and starts a
// moment of its own.
TEST(StopRequests, SignalsWithinAMomentOfTheFirstAreOneRequest) {
  const Clock::time_point start = Clock::now();
  struct Case {
    const char* name;
    std::vector<int> atMs;  // when each signal arrived
    std::vector<bool> newRequest;
  } cases[] = {
      {"one", {0}, {true}},
      // `timeout`: the program, then its process group; a wrapper passing
      // on the TERM its group got; a shell passing on its hang-up, then the
      // kernel's.
      {"two at once", {0, 0}, {true, false}},
      {"a few milliseconds apart", {0, 5}, {true, false}},
      {"just inside the moment", {0, 999}, {true, false}},
      {"a moment later", {0, 1000}, {true, true}},
      {"a second Ctrl+C by hand", {0, 2000}, {true, true}},
      {"a moment from the request's first, not from the last", {0, 600, 1200}, {true, false, true}},
      {"a burst of three", {0, 1, 2}, {true, false, false}},
      {"a new request starts a new moment", {0, 1400, 2300, 2450}, {true, true, false, true}},
      // Read in the order they were taken, a time read a little before the
      // first's is within its moment.
      {"out of order", {50, 0}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::StopRequests requests;
    EXPECT_EQ(requests.Count(), 0);
    int expectedCount = 0;
    for (size_t i = 0; i < c.atMs.size(); ++i) {
      EXPECT_EQ(requests.Take(start + milliseconds(c.atMs[i])), c.newRequest[i]) << "signal " << i;
      expectedCount += c.newRequest[i] ? 1 : 0;
      EXPECT_EQ(requests.Count(), expectedCount);
    }
  }
}

// Every part of a program that takes signals counts them in one place:
// the display check, the batch run's signal thread and the window's
// hand-off run on different threads.
TEST(StopRequests, TheProgramHasOneCountForEveryThread) {
  platform::StopRequests& requests = platform::ProgramStopRequests();
  EXPECT_EQ(&requests, &platform::ProgramStopRequests());
  const int before = requests.Count();
  const Clock::time_point at = Clock::now();
  std::vector<std::thread> takers;
  std::vector<char> taken(8, 0);
  for (size_t i = 0; i < taken.size(); ++i)
    takers.emplace_back([&, i] { taken[i] = requests.Take(at + milliseconds(i)) ? 1 : 0; });
  for (std::thread& taker : takers) taker.join();
  EXPECT_EQ(std::count(taken.begin(), taken.end(), 1), 1);
  EXPECT_EQ(requests.Count(), before + 1);
}

}  // namespace
