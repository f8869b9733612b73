// The node pass's runs without held nodes: every column of every row keeps
// the medium (and graded entry) the medium's own runs give it, except the
// held interior nodes, which no run covers.
#include "solver/core/loop/pass_runs.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "solver/core/loop/tests/test_support.h"

namespace kor::core {
namespace {

using testing::TestGrid;

struct Column {
  uint32_t medium = 0;
  int64_t graded = -1;  // the column's own graded entry, -1 uniform
  bool operator==(const Column&) const = default;
};

// Column -> what steps it, from the runs of one row.
std::vector<std::optional<Column>> Expand(const StepRun* begin, const StepRun* end, int nX) {
  std::vector<std::optional<Column>> columns(static_cast<size_t>(nX));
  for (const StepRun* r = begin; r != end; ++r)
    for (int c = r->first; c < r->first + r->count; ++c) {
      EXPECT_FALSE(columns[static_cast<size_t>(c)]) << "column " << c << " in two runs";
      columns[static_cast<size_t>(c)] =
          Column{r->medium, r->graded < 0 ? -1 : r->graded + (c - r->first)};
    }
  return columns;
}

TEST(PassRuns, HeldInteriorNodesAreCutOutOfUniformAndGradedRuns) {
  const int nX = 40, nY = 6;
  TestGrid<XModeTraits> grid(nX, nY);
  double* g = grid.medium.SumColumn(0);
  // Row 2: a graded stretch (a new medium every column) between uniform ones.
  for (int ix = 10; ix < 25; ++ix) g[grid.Node(ix, 2)] = 1.0 + 0.1 * ix;
  ASSERT_TRUE(grid.Convert());
  ASSERT_GT(grid.medium.GradedNodeCount(), 0);

  const std::vector<int64_t> held = {grid.Node(1, 2),     grid.Node(10, 2),
                                     grid.Node(11, 2),    grid.Node(17, 2),
                                     grid.Node(24, 2),    grid.Node(25, 2),
                                     grid.Node(38, 2),    grid.Node(17, 2),  // a repeat
                                     grid.Node(0, 3),     grid.Node(39, 3),  // on the edge columns
                                     grid.Node(5, 0),     grid.Node(5, nY - 1),  // on the edge rows
                                     grid.Node(20, 4),    -7,
                                     int64_t{nX} * nY + 3};  // outside the grid
  PassRuns runs;
  runs.Build(grid.medium, held, nX, nY);

  const std::set<int64_t> cut = {grid.Node(1, 2),  grid.Node(10, 2), grid.Node(11, 2),
                                 grid.Node(17, 2), grid.Node(24, 2), grid.Node(25, 2),
                                 grid.Node(38, 2), grid.Node(20, 4)};
  for (int iy = 0; iy < nY; ++iy) {
    SCOPED_TRACE(::testing::Message() << "row " << iy);
    auto expected = Expand(grid.medium.RowRunsBegin(iy), grid.medium.RowRunsEnd(iy), nX);
    for (int ix = 0; ix < nX; ++ix)
      if (cut.count(grid.Node(ix, iy))) expected[static_cast<size_t>(ix)].reset();
    EXPECT_EQ(Expand(runs.Begin(iy), runs.End(iy), nX), expected);
  }
}

TEST(PassRuns, WithoutHeldNodesTheRowsAreTheMediumsOwn) {
  TestGrid<HModeTraits> grid(12, 5);
  ASSERT_TRUE(grid.Convert());
  PassRuns runs;
  runs.Build(grid.medium, {}, 12, 5);
  for (int iy = 0; iy < 5; ++iy) {
    EXPECT_EQ(runs.Begin(iy), grid.medium.RowRunsBegin(iy));
    EXPECT_EQ(runs.End(iy), grid.medium.RowRunsEnd(iy));
  }
}

}  // namespace
}  // namespace kor::core
