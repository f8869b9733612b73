// The trial of two ways: each timed for its turns, the faster kept until
// the next trial, a tie kept on the first way.
#include "solver/core/loop/faster_way_trial.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kor::core {
namespace {

// The ways of the turns of two whole periods, the first way's turns taking
// falseTicks and the second's trueTicks.
std::vector<bool> Ways(int64_t falseTicks, int64_t trueTicks) {
  FasterWayTrial trial;
  std::vector<bool> ways;
  const int period = 2 * FasterWayTrial::kTrialTurns + FasterWayTrial::kSettledTurns;
  for (int turn = 0; turn < 2 * period; ++turn) {
    const bool way = trial.Next();
    ways.push_back(way);
    trial.Record(way ? trueTicks : falseTicks);
  }
  return ways;
}

TEST(FasterWayTrial, EachWayIsTimedThenTheFasterKeptUntilTheNextTrial) {
  const int trial = FasterWayTrial::kTrialTurns;
  const int period = 2 * trial + FasterWayTrial::kSettledTurns;
  for (const auto& [falseTicks, trueTicks, kept] : std::vector<std::tuple<int64_t, int64_t, bool>>{
           {100, 40, true}, {40, 100, false}, {70, 70, false}}) {
    SCOPED_TRACE(::testing::Message() << falseTicks << " vs " << trueTicks);
    const std::vector<bool> ways = Ways(falseTicks, trueTicks);
    for (int start : {0, period}) {
      for (int t = 0; t < trial; ++t) {
        EXPECT_FALSE(ways[start + t]) << start + t;
        EXPECT_TRUE(ways[start + trial + t]) << start + trial + t;
      }
      for (int t = 2 * trial; t < period; ++t) EXPECT_EQ(ways[start + t], kept) << start + t;
    }
  }
}

TEST(FasterWayTrial, ARestartTimesBothWaysAgain) {
  FasterWayTrial trial;
  for (int t = 0; t < 2 * FasterWayTrial::kTrialTurns; ++t) trial.Record(trial.Next() ? 1 : 1000);
  EXPECT_TRUE(trial.Next());
  trial.Restart();
  EXPECT_FALSE(trial.Next());
}

}  // namespace
}  // namespace kor::core
