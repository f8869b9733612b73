// The card's wall update against the processor's wall hook of each mode
// (BoundaryWallHook, HModeBoundaryWallHook), code by code: one node of every
// wall code in a grid of random media and state, run on both paths, bit
// for bit. The card run is split in two, so the
// second start takes its history from the hook the first one wrote back.
// Skipped where no OpenCL device with double precision exists.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <type_traits>

#include "solver/core/card/gpu_time_step.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/loop/tests/test_support.h"

using namespace kor;

namespace {

using namespace kor::core;
using kor::core::testing::TestGrid;

constexpr int kNX = 40, kNY = 22, kRepeats = 5;

// Every code the update knows, the ones it keeps (0, 17 .. 20) and a node
// at index 0, which lacks neighbours and is left alone.
const int32_t kCodes[] = {3, 6, 7, 9, 11, 12, 13, 14, 21, 22, 23, 24, 15, 16, 17, 20, 0};

template <class Mode>
using WallHookOf =
    std::conditional_t<std::is_same_v<Mode, XModeTraits>, BoundaryWallHook, HModeBoundaryWallHook>;

template <class Mode>
struct WallRun {
  WallRun() : grid(kNX, kNY) {
    EXPECT_TRUE(grid.ok);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double* g = grid.medium.SumColumn(0);
    for (int64_t n = 0; n < grid.medium.NodeCount(); ++n) {
      // Dielectric of several permittivities, a negative medium term on the
      // right quarter (X-mode: a plasma; H-mode: permittivity below 0).
      if (n % kNX < 3 * kNX / 4)
        g[n] = 3 * unit(random);
      else if constexpr (std::is_same_v<Mode, XModeTraits>)
        grid.medium.SumColumn(1)[n] = 1e17 * (1 + unit(random));
      else
        g[n] = -1 - unit(random);
    }
    EXPECT_TRUE(grid.Convert()) << grid.error.GetText();
    SNodeState view = grid.state.View();
    for (int64_t n = 0; n < view.nodeCount; ++n)
      for (int j = 0; j < Mode::kLevelCount; ++j) view.level[j][n] = unit(random) - 0.5;

    // Each code on kRepeats nodes, a column per code, a row per repeat.
    std::vector<BoundaryNode> nodes;
    for (int r = 0; r < kRepeats; ++r) {
      int column = 2;
      for (int32_t code : kCodes) {
        nodes.push_back(BoundaryNode{grid.Node(column, 2 + 4 * r), code, 2 * unit(random)});
        column += 2;
      }
    }
    nodes.push_back(BoundaryNode{0, 7, 0.5});
    wall = std::make_unique<WallHookOf<Mode>>(nodes, grid.medium);
    hooks = {wall.get()};
    loop = std::make_unique<TimeLoop<Mode>>(grid.state, grid.medium, grid.params, grid.running,
                                            grid.error, grid.messages);
  }
  const double* Slot(int j) { return &grid.state.View().Slot(j, 0); }

  TestGrid<Mode> grid;
  std::unique_ptr<WallHookOf<Mode>> wall;
  std::vector<TimeStepHook<Mode>*> hooks;
  std::unique_ptr<TimeLoop<Mode>> loop;
};

template <class Mode>
class GpuBoundaryHookTest : public ::testing::Test {};
using BothModes = ::testing::Types<XModeTraits, HModeTraits>;
TYPED_TEST_SUITE(GpuBoundaryHookTest, BothModes);

TYPED_TEST(GpuBoundaryHookTest, CardGivesTheHooksBitsForEveryCode) {
  using Mode = TypeParam;
  WallRun<Mode> cpu, card;
  // 12 formula codes, 15 and 16.
  if constexpr (std::is_same_v<Mode, XModeTraits>) {
    ASSERT_EQ(cpu.wall->UpdatedNodeCount(), 14 * kRepeats);
  }
  cpu.grid.params.nTmax = 32;
  cpu.loop->SetHooks(cpu.hooks);
  ASSERT_EQ(cpu.loop->RunTimeLoop(), LoopEnd::kCompleted) << cpu.grid.error.GetText();

  GpuContext context;
  GpuSettings settings;
  settings.requestedCard = 0;
  settings.minNodes = 0;
  settings.deviceType = CL_DEVICE_TYPE_ALL;
  for (int nTmax : {12, 32}) {
    card.grid.params.nTmax = nTmax;
    std::string status;
    const LoopEnd end = RunTimeLoopOnCardOrProcessor(
        *card.loop, card.grid.state, card.grid.medium, card.grid.params, card.hooks, context,
        settings, card.grid.messages, card.grid.error, status);
    if (status.find("libOpenCL") != std::string::npos ||
        status.find("no card with double precision") != std::string::npos) {
      context.Release();
      GTEST_SKIP() << status;
    }
    ASSERT_EQ(status.rfind("GPU", 0), 0u) << status;
    ASSERT_EQ(end, LoopEnd::kCompleted) << card.grid.error.GetText();
  }
  context.Release();
  const size_t bytes = static_cast<size_t>(kNX) * kNY * sizeof(double);
  for (int j = 0; j < Mode::kLevelCount + Mode::kAccumulatorCount; ++j)
    EXPECT_EQ(std::memcmp(cpu.Slot(j), card.Slot(j), bytes), 0) << "slot " << j;
}

// A bad code that the processor reports keeps the H-mode step there; the
// nodes before it have their groups.
TEST(GpuHModeWallRecords, BadCodeKeepsTheStepOnTheProcessor) {
  TestGrid<HModeTraits> grid(kNX, kNY);
  ASSERT_TRUE(grid.ok);
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();
  const std::vector<BoundaryNode> nodes = {{grid.Node(5, 5), 7, 0.5}, {grid.Node(9, 5), 1, 0.5}};
  const HModeBoundaryWallHook wall(nodes, grid.medium);
  GpuStepRecords records;
  EXPECT_EQ(wall.AddCardRecords(records), "");
  ASSERT_EQ(records.boundaries.size(), 1u);
  EXPECT_EQ(records.boundaries[0].refusal, "CPU (bad absorber node type - the CPU reports it)");
  ASSERT_EQ(records.boundaries[0].groups.size(), 2u);  // the zero list and code 7
  EXPECT_EQ(records.boundaries[0].groups[1].count, 1);
  EXPECT_EQ(records.boundaries[0].groups[1].nodes[0], grid.Node(5, 5));
}

}  // namespace
