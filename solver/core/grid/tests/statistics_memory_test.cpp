// The statistics' memory estimate of each mode, by hand.
#include "solver/core/grid/statistics_memory.h"

#include <gtest/gtest.h>

#include "solver/core/grid/mode_traits.h"

namespace kor::core {
namespace {

TEST(StatisticsMemory, EachModeCountsItsRecordsAndNodes) {
  // 1000 x 1000 nodes, 3 blocks of 100 nodes in all:
  // H: (3*552 + (3*552 + 56*100) + 32e6) * 1000 / 2^20 = 30525.8... -> 30.526.
  EXPECT_DOUBLE_EQ(StatisticsMemoryMb<HModeTraits>(3, 3 * 552 + 56 * 100, 1e6, false), 30.526);
  // Multi-step: 96 bytes a node; (1656 + 7256 + 96e6) / 2^20 = 91.561...
  EXPECT_DOUBLE_EQ(StatisticsMemoryMb<HModeTraits>(3, 7256, 1e6, true), 91.561);
  // X: (3*568 + (3*568 + 88*100) + 96e6) / 2^20 = 91.5643... -> 91.564;
  // multi-step 112 bytes a node: 106.8231... -> 106.823.
  EXPECT_DOUBLE_EQ(StatisticsMemoryMb<XModeTraits>(3, 3 * 568 + 8800, 1e6, false), 91.564);
  EXPECT_DOUBLE_EQ(StatisticsMemoryMb<XModeTraits>(3, 3 * 568 + 8800, 1e6, true), 106.823);
  EXPECT_EQ(StatisticsMemoryMb<HModeTraits>(0, 0, 0, false), 0.0);
}

}  // namespace
}  // namespace kor::core
