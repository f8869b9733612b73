// NodePassPool: every band once per job; pinned, each band on its own
// processor of the mask and the caller's mask back afterwards.
#include "solver/core/loop/node_pass_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <set>
#include <vector>

namespace kor::core {
namespace {

// Reads the calling thread's affinity mask (pid 0 means the caller); if the call fails, the test
// is marked failed and the zeroed mask is returned.
cpu_set_t CallerMask() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  EXPECT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  return mask;
}

TEST(NodePassPool, EveryBandOncePerJob) {
  for (int threads : {1, 3, 8}) {
    NodePassPool pool(threads);
    // Atomic counters, because bands of one job run at once on different threads.
    std::vector<std::atomic<int>> runs(static_cast<size_t>(threads));
    auto job = [&](int band) { runs[static_cast<size_t>(band)].fetch_add(1); };
    for (int i = 0; i < 5; ++i) RunOnEachThread(pool, job);
    // Five jobs, so each band's count must be exactly 5; a band skipped or run twice in any job
    // shows here.
    for (auto& r : runs) EXPECT_EQ(r.load(), 5) << threads;
  }
}

TEST(NodePassPool, PinnedBandsRunOnTheirOwnProcessorsAndTheCallerGetsItsMaskBack) {
  const cpu_set_t before = CallerMask();
  const int processors = CPU_COUNT(&before);
  if (processors < 2) GTEST_SKIP() << "one processor";
  {
    NodePassPool pool(processors, true);
    ASSERT_TRUE(pool.Pinned());
    std::vector<int> where(static_cast<size_t>(processors), -1);
    auto job = [&](int band) { where[static_cast<size_t>(band)] = sched_getcpu(); };
    RunOnEachThread(pool, job);
    const std::set<int> distinct(where.begin(), where.end());
    // As many distinct processors as bands means no two bands shared one.
    EXPECT_EQ(static_cast<int>(distinct.size()), processors);
    for (int cpu : where) EXPECT_TRUE(CPU_ISSET(cpu, &before)) << cpu;
    const cpu_set_t during = CallerMask();
    // While the pinned pool lives, the caller itself is held to one processor.
    EXPECT_EQ(CPU_COUNT(&during), 1);
  }
  // The pool was destroyed at the end of the scope above, so the mask must be restored by now.
  const cpu_set_t after = CallerMask();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
  // More bands than processors: nothing pinned.
  NodePassPool crowded(processors + 1, true);
  EXPECT_FALSE(crowded.Pinned());
}

}  // namespace
}  // namespace kor::core
