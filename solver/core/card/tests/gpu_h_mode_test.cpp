// The H-mode's card: the decision with the H-mode's threshold and memory,
// the squares around its ports and the chunked transfers of its two levels
// on the fake entry points of fake_opencl.h; its node pass, gather and
// scatter on a real device (PoCL in the tests) against the update written
// out here.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

#include "platform/tests/fake_opencl.h"
#include "solver/core/card/gpu_context.h"
#include "solver/core/card/tests/fake_card_test.h"

using namespace kor;
using namespace kor::core;

namespace {

// An H-mode grid: two random levels, media of random y0, y1 (node n has
// medium n % media, so neighbours differ), host arrays owned here.
struct HGrid {
  HGrid(int nX, int nY, int media = 1, unsigned seed = 1) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (auto& level : levels) {
      level.resize(static_cast<size_t>(nX) * nY);
      for (double& v : level) v = value(random);
    }
    table.resize(2 * static_cast<size_t>(media));
    for (double& y : table) y = value(random);
    records.mode = &kHModeCard;
    records.grid.nX = nX;
    records.grid.nY = nY;
    records.grid.slots[0] = levels[0].data();
    records.grid.slots[1] = levels[1].data();
    records.grid.admittanceTable = table.data();
    records.grid.mediumCount = media;
    records.grid.mediumIndices = [media](int64_t first, int64_t count, uint32_t* out) {
      for (int64_t i = 0; i < count; ++i) out[i] = static_cast<uint32_t>((first + i) % media);
    };
  }
  std::vector<double> levels[2];
  std::vector<double> table;
  GpuStepRecords records;
};

GpuSettings CardRequested(std::optional<int64_t> minNodes = 0, int card = 0) {
  GpuSettings s;
  s.requestedCard = card;
  s.minNodes = minNodes;
  s.deviceType = CL_DEVICE_TYPE_ALL;
  return s;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

using GpuHModeDecision = kor::core::testing::FakeCardTest;

TEST_F(GpuHModeDecision, TheModesThresholdUnlessTheEnvironmentSetsOne) {
  struct Case {
    int nX, nY;
    std::optional<int64_t> minNodes;
    std::string status;  // the whole text, or its beginning "GPU 0: "
  } cases[] = {
      {149999, 1, std::nullopt,
       "CPU (grid of 149999 nodes is below the GPU threshold 150000; KOR_GPU_MIN_NODES=0 forces "
       "the card)"},
      {150000, 1, std::nullopt, "GPU 0: "},
      {3, 3, 0, "GPU 0: "},
      {3, 3, 10,
       "CPU (grid of 9 nodes is below the GPU threshold 10; KOR_GPU_MIN_NODES=0 forces the "
       "card)"},
  };
  for (const Case& c : cases) {
    HGrid grid(c.nX, c.nY);
    const std::string status = Decide(CardRequested(c.minNodes), grid.records);
    EXPECT_EQ(status.substr(0, c.status.size()), c.status) << c.nX << " x " << c.nY;
  }
  // The X-mode keeps its own.
  HGrid x(59999, 1);
  x.records.mode = &kXModeCard;
  EXPECT_EQ(Decide(CardRequested(std::nullopt), x.records).substr(0, 53),
            "CPU (grid of 59999 nodes is below the GPU threshold 6");
}

TEST_F(GpuHModeDecision, LibraryAndCardNumber) {
  HGrid grid(10, 10);
  GpuContext without([](platform::OpenClApi&) { return false; });
  std::string status;
  EXPECT_FALSE(without.Start(CardRequested(), grid.records, status));
  EXPECT_EQ(status, "CPU (GPU requested, but libOpenCL.so.1 was not found)");
  // KOR_GPU=2 asks for card 1.
  EXPECT_EQ(Decide(CardRequested(0, 1), grid.records),
            "CPU (GPU card 1 not found: 1 card(s) with double precision, numbered from 0)");
}

// Two levels of 8 bytes and a 4-byte medium index per node, two admittances
// of 8 bytes per medium, 40 bytes per wall entry, 8 + 8 + 16 per gathered
// node: 1000 x 1000 nodes of one medium need 20,000,016 bytes, which fit
// in 0.92 of 21,739,148 bytes and not of 21,739,147.
TEST_F(GpuHModeDecision, MemoryOfTheTwoLevels) {
  EXPECT_EQ(GpuContext::CardBytesNeeded(kHModeCard, 100, 3, 10, 7, 0),
            20u * 100 + 16 * 3 + 40 * 10 + 32 * 7);
  HGrid grid(1000, 1000);
  fake_opencl::Device small;
  small.name = "Small";
  small.globalMemory = 21'739'147;
  fake_opencl::Fake().platforms = {{"P", {small}}};
  EXPECT_EQ(Decide(CardRequested(), grid.records),
            "CPU (the grid needs 0.02 GB, card Small has 0.02 GB)");
  fake_opencl::Fake().platforms[0].devices[0].globalMemory = 21'739'148;
  EXPECT_EQ(Decide(CardRequested(), grid.records).substr(0, 13), "GPU 0: Small ");
}

// Each port node brings its 9 x 9 square, cut at the grid's edges, and
// node 0 brings its own; a 20 x 20 grid.
TEST_F(GpuHModeDecision, SquaresAroundPortsAtCornersAndEdges) {
  struct Case {
    std::vector<int64_t> ports;
    int64_t gathered;
  } cases[] = {
      {{0}, 25},          // corner: rows and columns 0..4
      {{19}, 25 + 25},    // the other corner of row 0
      {{399}, 25 + 25},   // the far corner
      {{10}, 45 + 25},    // edge: rows 0..4, columns 6..14
      {{200}, 45 + 25},   // edge: rows 6..14, columns 0..4
      {{210}, 81 + 25},   // inside
      {{210, 210}, 106},  // a node twice counts once
      {{210, 212}, 99 + 25},
  };
  for (const Case& c : cases) {
    HGrid grid(20, 20);
    grid.records.exciteNodes = c.ports;
    std::string status;
    ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status)) << status;
    EXPECT_EQ(context_.GatheredCount(), c.gathered) << c.ports[0];
    EXPECT_EQ(context_.GatheredNodes().front(), 0);
    EXPECT_EQ(context_.PortCount(), 0);  // nothing is put back after the pass
    EXPECT_TRUE(context_.Finish());
  }
}

TEST_F(GpuHModeDecision, ModelWithoutPortsCreatesNoGatherBuffers) {
  HGrid grid(20, 20);
  std::string status;
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
  EXPECT_EQ(fake_opencl::Fake().buffersLive, 4);  // two levels, medium indices, table
  EXPECT_TRUE(context_.ReadPorts());
  EXPECT_TRUE(context_.WritePorts());
  EXPECT_EQ(fake_opencl::Fake().kernelLaunches, 0);
  EXPECT_TRUE(context_.Finish());
  grid.records.exciteNodes = {210};
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
  EXPECT_EQ(fake_opencl::Fake().buffersLive, 4 + 3);  // gather list, positions, packed
  EXPECT_TRUE(context_.Finish());
  EXPECT_EQ(fake_opencl::Fake().buffersLive, 0);
}

// 100 nodes in chunks of 30: four writes per level at byte offsets 0, 240,
// 480, 720 (the last of 10 nodes), then the medium indices the same way in
// 4-byte units; the download reads the same pieces back.
TEST_F(GpuHModeDecision, FullTransfersGoInChunks) {
  EXPECT_EQ(kHModeCard.transferChunkNodes, 4194304);
  HGrid grid(10, 10, 3);
  const std::vector<double> before[2] = {grid.levels[0], grid.levels[1]};
  context_.SetTransferChunkNodes(30);
  std::string status;
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status)) << status;
  const auto& writes = fake_opencl::Fake().writes;
  ASSERT_EQ(writes.size(), 12u);
  const size_t offsets[] = {0, 30, 60, 90}, sizes[] = {30, 30, 30, 10};
  for (size_t i = 0; i < 12; ++i) {
    const size_t unit = i < 8 ? sizeof(double) : sizeof(uint32_t);
    EXPECT_EQ(writes[i].offset, offsets[i % 4] * unit) << i;
    EXPECT_EQ(writes[i].size, sizes[i % 4] * unit) << i;
  }
  // The card's arrays hold the host's values and the media of the nodes.
  for (int j = 0; j < 2; ++j)
    EXPECT_EQ(std::memcmp(fake_opencl::BufferOf(writes[4 * j].buffer).bytes.data(),
                          before[j].data(), 100 * sizeof(double)),
              0);
  const auto& media = fake_opencl::BufferOf(writes[8].buffer).bytes;
  for (uint32_t n = 0; n < 100; ++n) {
    uint32_t medium = 0;
    std::memcpy(&medium, media.data() + 4 * n, 4);
    EXPECT_EQ(medium, n % 3) << n;
  }
  for (auto& level : grid.levels) std::fill(level.begin(), level.end(), 0.0);
  ASSERT_TRUE(context_.Finish());
  EXPECT_EQ(grid.levels[0], before[0]);
  EXPECT_EQ(grid.levels[1], before[1]);
  ASSERT_EQ(fake_opencl::Fake().reads.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(fake_opencl::Fake().reads[i].offset, writes[i].offset);

  // Without the override one piece per array.
  fake_opencl::Fake().writes.clear();
  context_.SetTransferChunkNodes(0);
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
  EXPECT_EQ(fake_opencl::Fake().writes.size(), 3u);
  EXPECT_TRUE(context_.Finish());
}

// ---- On a real device --------------------------------------------------------

class GpuHModeDevice : public ::testing::Test {
 protected:
  bool StartOrSkip(const GpuStepRecords& records) {
    std::string status;
    if (context_.Start(CardRequested(), records, status)) return true;
    if (status.find("libOpenCL") == std::string::npos &&
        status.find("no card with double precision") == std::string::npos)
      ADD_FAILURE() << status;
    return false;
  }
  void TearDown() override { context_.Release(); }
  GpuContext context_;
};

// d := ((((sR + sL) + sD) + sU) + y0*s)*y1 - d on every interior node, in
// both phases; the border keeps its values. Chunks of 7 nodes (117 nodes:
// the last chunk holds 5) carry the levels and the media.
TEST_F(GpuHModeDevice, NodePassOfBothPhases) {
  const int nX = 13, nY = 9;
  for (int k = 0; k < 2; ++k) {
    HGrid grid(nX, nY, 3, 7 + k);
    const std::vector<double> s = grid.levels[1 - k], d = grid.levels[k];
    context_.SetTransferChunkNodes(7);
    if (!StartOrSkip(grid.records)) GTEST_SKIP() << "no OpenCL device with double precision";
    ASSERT_TRUE(context_.UpdateNodes(k));
    ASSERT_TRUE(context_.Finish());
    for (int y = 0; y < nY; ++y) {
      for (int x = 0; x < nX; ++x) {
        const int64_t n = static_cast<int64_t>(y) * nX + x;
        double expect = d[n];
        if (x > 0 && y > 0 && x < nX - 1 && y < nY - 1) {
          const double* ym = grid.table.data() + 2 * (n % 3);
          expect =
              ((((s[n + 1] + s[n - 1]) + s[n - nX]) + s[n + nX]) + ym[0] * s[n]) * ym[1] - d[n];
        }
        EXPECT_TRUE(SameBits(grid.levels[k][n], expect)) << "phase " << k << " node " << n;
        EXPECT_TRUE(SameBits(grid.levels[1 - k][n], s[n]));
      }
    }
  }
}

// The square around a port comes to the host with both levels and goes
// back with what the host wrote there.
TEST_F(GpuHModeDevice, GatherAndScatterMoveBothLevels) {
  const int nX = 30, nY = 20;
  HGrid grid(nX, nY, 1, 11);
  const int64_t port = 10 * nX + 15;
  grid.records.exciteNodes = {port};
  if (!StartOrSkip(grid.records)) GTEST_SKIP() << "no OpenCL device with double precision";
  const std::vector<double> before[2] = {grid.levels[0], grid.levels[1]};
  for (int64_t n : context_.GatheredNodes())
    for (auto& level : grid.levels) level[n] = 0.0;
  ASSERT_TRUE(context_.ReadPorts());
  EXPECT_EQ(grid.levels[0], before[0]);
  EXPECT_EQ(grid.levels[1], before[1]);
  grid.levels[0][port] = 7.0;
  grid.levels[1][port - 1] = -3.0;
  ASSERT_TRUE(context_.WritePorts());
  for (auto& level : grid.levels) std::fill(level.begin(), level.end(), 0.0);
  ASSERT_TRUE(context_.Finish());
  EXPECT_EQ(grid.levels[0][port], 7.0);
  EXPECT_EQ(grid.levels[1][port - 1], -3.0);
  EXPECT_EQ(grid.levels[0][port + 1], before[0][port + 1]);
}

}  // namespace
