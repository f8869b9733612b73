// NodeArray: zero-filled, aligned, refused when too large, movable; large
// arrays start on distinct cache sets.
#include "solver/core/grid/node_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/memory.h"

namespace kor::core {
namespace {

TEST(NodeArray, ZeroFilledAlignedAndMovable) {
  for (int64_t count : {int64_t{0}, int64_t{1}, int64_t{1000}, int64_t{3} << 20}) {
    NodeArray<double> a;
    ASSERT_TRUE(a.Allocate(count)) << count;
    EXPECT_EQ(a.size(), count);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % NodeArray<double>::kAlignment, 0u);
    for (int64_t i = 0; i < count; i += 4099) ASSERT_EQ(a[i], 0.0) << i;
    if (count > 0) a[count - 1] = 7.0;
    NodeArray<double> b(std::move(a));
    EXPECT_TRUE(a.empty());
    if (count > 0) {
      EXPECT_EQ(b[count - 1], 7.0);
    }
    NodeArray<double> c;
    c = std::move(b);
    EXPECT_EQ(c.size(), count);
  }
}

TEST(NodeArray, RefusesNegativeAndUnavailableSizes) {
  NodeArray<double> a;
  EXPECT_FALSE(a.Allocate(-1));
  platform::SetAvailableMemoryForTest(1 << 20);
  EXPECT_FALSE(a.Allocate(1 << 20));  // 8 MiB
  platform::SetAvailableMemoryForTest(0);
  EXPECT_TRUE(a.empty());
}

// Arrays read at the same index (the levels of a grid) must not all map to
// the same cache sets: their starts differ modulo a page.
TEST(NodeArray, LargeArraysStartOnDistinctCacheSets) {
  std::vector<NodeArray<double>> levels(6);
  std::set<uintptr_t> offsets;
  for (auto& level : levels) {
    ASSERT_TRUE(level.Allocate(int64_t{1} << 19));  // 4 MiB
    offsets.insert(reinterpret_cast<uintptr_t>(level.data()) % 4096);
  }
  EXPECT_EQ(offsets.size(), levels.size());
}

}  // namespace
}  // namespace kor::core
