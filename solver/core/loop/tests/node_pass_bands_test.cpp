// The bands of the node pass, one count for every user: the medium's runs
// and graded arrays are formed (first touched) on the bands the time loop
// steps with, automatic or set by the caller.

#include "solver/core/loop/node_pass_bands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "solver/core/loop/node_pass_pool.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

using namespace kor::core::testing;

namespace {

TEST(NodePassBands, CountFollowsTheCallerElseTheWorkAndTheProcessors) {
  const int processors = UsableProcessorCount();
  struct Case {
    int64_t nodes;
    int threadsSet;
    int expected;
  };
  for (const Case& c : {Case{300000, 0, std::min(9, processors)}, Case{32767, 0, 1},
                        Case{65536, 0, std::min(2, processors)}, Case{300000, 3, 3},
                        Case{1000, 5, 5}, Case{10'000'000, 0, processors}})
    EXPECT_EQ(NodePassThreads(c.nodes, c.threadsSet), c.expected)
        << c.nodes << " nodes, " << c.threadsSet << " set";
}

bool SameBands(const std::vector<RowBand>& a, const std::vector<RowBand>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](RowBand x, RowBand y) {
    return x.rowBegin == y.rowBegin && x.rowEnd == y.rowEnd;
  });
}

// A graded medium of 300,000 nodes: the loop's bands are the medium's.
TEST(NodePassBands, GradedArraysAreFormedOnTheBandsThatStepThem) {
  constexpr int nX = 600, nY = 500;
  for (int threads : {0, 3, 5}) {
    SCOPED_TRACE(threads);
    TestGrid<XModeTraits> grid(nX, nY);
    ASSERT_TRUE(InitNodeArray(nX, nY, grid.state, grid.medium, grid.error, threads));
    double* g = grid.medium.SumColumn(0);
    for (int64_t n = 0; n < grid.medium.NodeCount(); ++n) g[n] = 1.0 + 1e-3 * (n % nX);
    ASSERT_TRUE(grid.Convert());
    ASSERT_GT(grid.medium.GradedNodeCount(), 0);
    TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                               grid.messages);
    loop.SetThreadCount(threads);
    grid.params.nTmax = 4;
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
    const int expected = threads > 0 ? threads : std::min(9, UsableProcessorCount());
    EXPECT_EQ(loop.BandCount(), expected);
    EXPECT_TRUE(SameBands(grid.medium.PassBands(), SplitIntoRowBands(nY, loop.BandCount())));
  }
}

}  // namespace
