#include "solver/app/stop_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kor::app::StopWatch;
using std::chrono::milliseconds;

// The force comes only after the stall limit without a move, counted from
// the last move; a slow run that keeps moving is never forced.
TEST(StopWatch, ForcesOnlyAfterTheLimitWithoutProgress) {
  struct Look {
    int atMs;
    uint64_t progress;
    bool stalled;
  };
  struct Case {
    const char* name;
    std::vector<Look> looks;
  } cases[] = {
      {"standing still", {{100, 7, false}, {4999, 7, false}, {5000, 7, true}}},
      {"one move restarts the count", {{4000, 8, false}, {8999, 8, false}, {9000, 8, true}}},
      {"slow but moving",
       {{3000, 8, false}, {6000, 9, false}, {9000, 10, false}, {12000, 11, false}}},
      {"a count that falls is a move too", {{4900, 3, false}, {9800, 3, false}, {9900, 3, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopWatch watch(std::chrono::seconds(5));
    const StopWatch::Clock::time_point start{};
    watch.Start(7, start);
    for (const Look& look : c.looks)
      EXPECT_EQ(watch.Stalled(look.progress, start + milliseconds(look.atMs)), look.stalled)
          << look.atMs << " ms";
  }
}

}  // namespace
