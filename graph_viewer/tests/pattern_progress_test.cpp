// The progress of a computation and its stop: the KND integration of a
// large array counts in the percent, and a stop ends it without files.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "graph_viewer/pattern_array.h"
#include "pattern_test_files.h"

using namespace kor;
using namespace patterntest;

namespace {

// 401 emitters 56 mm apart at 10 GHz: 1000 grid angles, then about 300,000
// integration points, each as dear as a grid angle.
std::string WriteLongArray(const std::string& name) {
  const std::string path = Scratch(name);
  WriteText(path, DatText(10.0, LinearArray(std::vector<double>(401, 1.0), 56.0)));
  return path;
}

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(Progress, TheIntegrationCountsAndAStopEndsItWritingNothing) {
  const std::string path = WriteLongArray("long.dat");
  const std::string base = Scratch("long");
  std::atomic<int> stop{0};
  c2DArray array;
  array.SetStopFlag(&stop);
  std::thread worker([&] { array.LoadComputeWrite(path, base); });
  // The last grid angle: the grid pass is 1000 of some 301,000 points.
  const bool gridDone = WaitFor([&] { return array.GetProgress() == 999; });
  const int percent = array.GetProgressPercent();
  stop.store(1);
  worker.join();
  ASSERT_TRUE(gridDone);
  EXPECT_LT(percent, 10);
  EXPECT_TRUE(array.HasError());
  EXPECT_EQ(array.GetErrorText(), "Calculation stopped by the user");
  EXPECT_FALSE(Exists(base + "1"));
  EXPECT_FALSE(Exists(path + "_Temp1"));
  EXPECT_FALSE(Exists(path + "_Temp1.chk"));
}

}  // namespace
