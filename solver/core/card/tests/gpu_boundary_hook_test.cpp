// The card's wall update against the processor's BoundaryWallHook, code by
// code: one node of every wall code in a grid of random media and state,
// run on both paths, bit for bit. The card run is split in two, so the
// second start takes its history from the hook the first one wrote back.
// Skipped where no OpenCL device with double precision exists.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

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

struct WallRun {
  WallRun() : grid(kNX, kNY) {
    EXPECT_TRUE(grid.ok);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double* g = grid.medium.SumColumn(0);
    double* N = grid.medium.SumColumn(1);
    for (int64_t n = 0; n < grid.medium.NodeCount(); ++n) {
      // Dielectric of several permittivities, plasma (negative y1) on the
      // right quarter.
      if (n % kNX >= 3 * kNX / 4)
        N[n] = 1e17 * (1 + unit(random));
      else
        g[n] = 3 * unit(random);
    }
    EXPECT_TRUE(grid.Convert()) << grid.error.GetText();
    SNodeState view = grid.state.View();
    for (int64_t n = 0; n < view.nodeCount; ++n)
      for (int j = 0; j < 4; ++j) view.level[j][n] = unit(random) - 0.5;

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
    wall = std::make_unique<BoundaryWallHook>(nodes, grid.medium);
    hooks = {wall.get()};
    loop = std::make_unique<TimeLoop<XModeTraits>>(grid.state, grid.medium, grid.params,
                                                   grid.running, grid.error, grid.messages);
  }
  const double* Slot(int j) { return &grid.state.View().Slot(j, 0); }

  TestGrid<XModeTraits> grid;
  std::unique_ptr<BoundaryWallHook> wall;
  std::vector<XHook*> hooks;
  std::unique_ptr<TimeLoop<XModeTraits>> loop;
};

TEST(GpuBoundaryHookTest, CardGivesTheHooksBitsForEveryCode) {
  WallRun cpu, card;
  // 12 formula codes, 15 and 16.
  ASSERT_EQ(cpu.wall->UpdatedNodeCount(), 14 * kRepeats);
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
  for (int j = 0; j < 6; ++j)
    EXPECT_EQ(std::memcmp(cpu.Slot(j), card.Slot(j), bytes), 0) << "slot " << j;
}

}  // namespace
