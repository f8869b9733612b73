// The watch behind the hostile-file tests must really see allocations.

#include "field_viewer/tests/allocation_watch.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AllocationWatch, SeesTheLargestAllocation) {
  allocation_watch::Arm();
  std::vector<double> small(10);
  std::vector<double> large(100000);
  const size_t largest = allocation_watch::Disarm();
  EXPECT_EQ(largest, large.size() * sizeof(double));
  std::vector<double> after(200000);
  EXPECT_EQ(allocation_watch::Disarm(), largest);
}
