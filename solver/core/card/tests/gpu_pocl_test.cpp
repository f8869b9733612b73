// The card path on a real OpenCL device (PoCL's processor device in the
// tests: KOR_OPENCL_DEVICE_TYPE=all semantics are given in the settings).
// Skipped where no OpenCL device with double precision exists.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "solver/core/card/gpu_context.h"

using namespace kor;
using namespace kor::core;

namespace {

using kor::core::GpuBoundaryBlock;
using kor::core::GpuContext;
using kor::core::GpuSettings;
using kor::core::GpuStepRecords;
using kor::core::GpuWallGroup;

GpuSettings AnyDevice() {
  GpuSettings s;
  s.requestedCard = 0;
  s.minNodes = 0;
  s.deviceType = CL_DEVICE_TYPE_ALL;
  return s;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A grid with random state and media (medium of node n: n % mediumCount,
// so neighbours differ), host arrays owned here.
struct RandomGrid {
  RandomGrid(int nX, int nY, int media, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const size_t nodes = static_cast<size_t>(nX) * nY;
    for (auto& s : slots) {
      s.resize(nodes);
      for (double& v : s) v = value(random);
    }
    table.resize(static_cast<size_t>(media) * 6);
    for (double& y : table) y = value(random);
    records.grid.nX = nX;
    records.grid.nY = nY;
    for (int j = 0; j < 6; ++j) records.grid.slots[j] = slots[j].data();
    records.grid.admittanceTable = table.data();
    records.grid.mediumCount = media;
    records.grid.mediumIndices = [media](int64_t first, int64_t count, uint32_t* out) {
      for (int64_t i = 0; i < count; ++i) out[i] = static_cast<uint32_t>((first + i) % media);
    };
  }
  const double* Y(int64_t n) const {
    return table.data() + 6 * (n % (static_cast<int64_t>(table.size()) / 6));
  }
  std::vector<double> slots[6];
  std::vector<double> table;
  GpuStepRecords records;
};

class GpuPoclTest : public ::testing::Test {
 protected:
  // Starts the context on the grid or skips the test when no device exists.
  bool StartOrSkip(const GpuStepRecords& records) {
    std::string status;
    if (context_.Start(AnyDevice(), records, status)) return true;
    if (status.find("libOpenCL") != std::string::npos ||
        status.find("no card with double precision") != std::string::npos)
      return false;
    ADD_FAILURE() << status;
    return false;
  }
  void TearDown() override { context_.Release(); }
  GpuContext context_;
};

TEST_F(GpuPoclTest, GatherAndScatterMoveTheSixSlotsOfTheListedNodes) {
  RandomGrid grid(40, 30, 1, 3);
  grid.records.portNodes = {20 * 40 + 20};
  if (!StartOrSkip(grid.records)) GTEST_SKIP() << "no OpenCL device with double precision";
  const std::vector<double> before[6] = {grid.slots[0], grid.slots[1], grid.slots[2],
                                         grid.slots[3], grid.slots[4], grid.slots[5]};
  // Host copies of the gathered nodes are overwritten, then read back.
  for (int64_t n : context_.GatheredNodes())
    for (auto& s : grid.slots) s[n] = 0.0;
  ASSERT_TRUE(context_.ReadPorts());
  for (int j = 0; j < 6; ++j) EXPECT_EQ(grid.slots[j], before[j]);
  // A changed port node travels to the card; the port restore puts it back.
  const int64_t port = 20 * 40 + 20;
  grid.slots[2][port] = 7.0;
  ASSERT_TRUE(context_.WritePorts());
  ASSERT_TRUE(context_.UpdateNodes(2));
  ASSERT_TRUE(context_.RestorePorts(false));
  ASSERT_TRUE(context_.Finish());
  EXPECT_EQ(grid.slots[2][port], 7.0);
  EXPECT_NE(grid.slots[2][port + 1], before[2][port + 1]);  // the node pass ran there
}

// Wall groups against the formulas worked by hand: a MAGNETIC edge (code
// 7, load 0) in vacuum is uD + (uL + uR)/2 - p; an ABSORBER corner (code
// 21) with load Y is 2*((uL + uU)/2 + 1.5*Y*p)/(1 + 1.5*Y) - p; a zero
// group gives 0; a node in no group keeps the node pass's value.
TEST_F(GpuPoclTest, WallKernelsFollowTheirFormulas) {
  const int nX = 16, nY = 12;
  RandomGrid grid(nX, nY, 1, 5);
  const int64_t edge = 5 * nX + 5, corner = 6 * nX + 9, zero = 7 * nX + 3, kept = 8 * nX + 8,
                metalNode = 9 * nX + 9;
  const double Y = 0.25, p = -0.25;
  const int64_t edgeNodes[] = {edge}, cornerNodes[] = {corner}, zeroNodes[] = {zero, metalNode};
  const double none[] = {0.0};
  const double edgeFactor[] = {2.0 / 2.0}, cornerLoad[] = {1.5 * Y},
               cornerFactor[] = {2.0 / (1.0 + 1.5 * Y)};
  double edgeHistory[] = {0.125}, cornerHistory[] = {p};
  GpuWallGroup half{GpuWallGroup::kHalf, -nX,         0, -1, 1, edgeNodes, none, none,
                    edgeFactor,          edgeHistory, 1};
  GpuWallGroup quarter{
      GpuWallGroup::kQuarter, 0, 0, -1, nX, cornerNodes, none, cornerLoad, cornerFactor,
      cornerHistory,          1};
  GpuWallGroup zeros;
  zeros.nodes = zeroNodes;
  zeros.count = 2;
  grid.records.boundaries = {GpuBoundaryBlock{{half, quarter}, ""}, GpuBoundaryBlock{{zeros}, ""}};
  if (!StartOrSkip(grid.records)) GTEST_SKIP() << "no OpenCL device with double precision";
  const int k = 1, r = 0;  // phase 1 writes slot 1 and reads slot 0
  const std::vector<double> u = grid.slots[r];
  const double keptBefore = grid.slots[k][kept];
  ASSERT_TRUE(context_.RunBlocks(k));
  ASSERT_TRUE(context_.Finish());

  const double expectEdge = u[edge - nX] + (u[edge - 1] + u[edge + 1]) / 2.0 - 0.125;
  EXPECT_TRUE(SameBits(grid.slots[k][edge], expectEdge))
      << grid.slots[k][edge] << " " << expectEdge;
  const double expectCorner =
      2.0 / (1.0 + 1.5 * Y) * ((u[corner - 1] + u[corner + nX]) / 2.0 + 1.5 * Y * p) - p;
  EXPECT_NEAR(grid.slots[k][corner], expectCorner, 1e-15);
  EXPECT_EQ(grid.slots[k][zero], 0.0);
  EXPECT_EQ(grid.slots[k][metalNode], 0.0);
  EXPECT_EQ(grid.slots[k][kept], keptBefore);
  // Each wall node's history is the value it read, back in the groups.
  EXPECT_EQ(edgeHistory[0], u[edge]);
  EXPECT_EQ(cornerHistory[0], u[corner]);
}

}  // namespace
