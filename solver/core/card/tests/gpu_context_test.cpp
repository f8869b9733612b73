// The processor-or-card decision of a step and its fall-backs, without
// OpenCL: the context runs on the fake entry points of fake_opencl.h.

#include "solver/core/card/gpu_context.h"

#include <gtest/gtest.h>

#include "platform/tests/fake_opencl.h"
#include "solver/core/card/gpu_switches.h"
#include "solver/core/card/tests/fake_card_test.h"

using namespace kor;
using namespace kor::core;

namespace {

using kor::core::GpuBoundaryBlock;
using kor::core::GpuContext;
using kor::core::GpuSettings;
using kor::core::GpuStepRecords;
using kor::core::GpuWallGroup;

// A grid of nX x nY nodes of one medium, with host state arrays.
struct TestGrid {
  // The records point into this object's vectors, and mediumIndices captures this, so a TestGrid
  // is only used where it was built.
  TestGrid(int nX, int nY) {
    for (auto& s : slots) s.assign(static_cast<size_t>(nX) * nY, 0.0);
    records.grid.nX = nX;
    records.grid.nY = nY;
    for (int j = 0; j < 6; ++j) records.grid.slots[j] = slots[j].data();
    records.grid.admittanceTable = table.data();
    // 12 table entries at six per medium gives two media.
    records.grid.mediumCount = static_cast<int64_t>(table.size() / 6);
    records.grid.mediumIndices = [this](int64_t first, int64_t count, uint32_t* out) {
      // Only plasmaNode gets medium 1. With its default of -1, every node is dielectric.
      for (int64_t i = 0; i < count; ++i) out[i] = plasmaNode == first + i ? 1 : 0;
    };
  }
  std::vector<double> slots[6];
  // Medium 0 a dielectric, medium 1 a magnetised plasma (y3 != 0).
  std::vector<double> table = {0.3, 4.0, 0.0, 0.0, -2.0, 0.0, 0.2, -1.0, 0.1, 0.5, 1.5, 0.2};
  int64_t plasmaNode = -1;
  GpuStepRecords records;
};

// minNodes 0 turns off the size threshold, so only the card number and the device decide.
GpuSettings CardRequested(int card = 0) {
  GpuSettings s;
  s.requestedCard = card;
  s.minNodes = 0;
  return s;
}

using GpuDecisionTest = kor::core::testing::FakeCardTest;

TEST_F(GpuDecisionTest, SettingsDecideBeforeTheLibrary) {
  TestGrid grid(300, 200);
  GpuSettings cpu = CardRequested();
  cpu.cpuSwitch = true;
  // The /CPU switch wins even though a card is requested.
  EXPECT_EQ(Decide(cpu, grid.records), "CPU (key /CPU)");
  EXPECT_EQ(Decide(GpuSettings{}, grid.records), "CPU");
  GpuSettings small = CardRequested();
  small.minNodes = kor::core::kDefaultGpuMinNodes;
  // 59999 x 1 is 59999 nodes, one below the default threshold of 60000.
  TestGrid below(59999, 1);
  EXPECT_EQ(Decide(small, below.records),
            "CPU (grid of 59999 nodes is below the GPU threshold 60000; KOR_GPU_MIN_NODES=0 "
            "forces the card)");
  // None of the decisions so far created an OpenCL context: settings and grid size are checked
  // before the library is used.
  EXPECT_EQ(fake_opencl::Fake().contextsCreated, 0);
  TestGrid tiny(3, 3);
  EXPECT_EQ(Decide(CardRequested(), tiny.records).substr(0, 12), "GPU 0: Card ");
}

TEST_F(GpuDecisionTest, MissingLibraryKeepsTheProcessor) {
  // The loader returns false, which gives the same result as a missing OpenCL library.
  GpuContext context([](platform::OpenClApi&) { return false; });
  TestGrid grid(10, 10);
  std::string status;
  EXPECT_FALSE(context.Start(CardRequested(), grid.records, status));
  EXPECT_EQ(status, "CPU (GPU requested, but libOpenCL.so.1 was not found)");
}

TEST_F(GpuDecisionTest, DevicesAndCardNumbers) {
  TestGrid grid(10, 10);
  fake_opencl::Device single;
  // A device whose only extension is fp16 has no double precision and is not counted.
  single.extensions = "cl_khr_fp16";
  fake_opencl::Fake().platforms = {{"P", {single}}};
  EXPECT_EQ(Decide(CardRequested(), grid.records),
            "CPU (GPU requested, but no card with double precision)");

  fake_opencl::Device a, b;
  a.name = "Card A";
  b.name = "Card B";
  // Cards are numbered across platforms, counting only devices with double precision: Card A is 0,
  // the fp16 device is skipped, and Card B on platform Q is 1. That gives two cards, so 2 and -1
  // are out of range.
  fake_opencl::Fake().platforms = {{"P", {a, single}}, {"Q", {b}}};
  EXPECT_EQ(Decide(CardRequested(1), grid.records),
            "GPU 1: Card B (OpenCL 1.2 fake, driver 1.0, 4.0 GB)");
  EXPECT_EQ(Decide(CardRequested(2), grid.records),
            "CPU (GPU card 2 not found: 2 card(s) with double precision, numbered from 0)");
  EXPECT_EQ(Decide(CardRequested(-1), grid.records),
            "CPU (GPU card -1 not found: 2 card(s) with double precision, numbered from 0)");
}

TEST_F(GpuDecisionTest, BlockRecordsThatTheCardCannotTake) {
  TestGrid grid(10, 10);
  const int64_t inside[] = {55}, outside[] = {100};
  GpuWallGroup zeros;
  zeros.nodes = inside;
  zeros.count = 1;
  // A block's own refusal, in block order after the ports.
  grid.records.boundaries = {GpuBoundaryBlock{{zeros}, ""},
                             GpuBoundaryBlock{{}, "CPU (a block of its own kind)"},
                             GpuBoundaryBlock{{}, "CPU (a later block)"}};
  EXPECT_EQ(Decide(CardRequested(), grid.records), "CPU (a block of its own kind)");
  // Node -1 is outside the grid, and ports are checked before blocks, so the port message replaces
  // the block refusal.
  grid.records.portNodes = {-1};
  EXPECT_EQ(Decide(CardRequested(), grid.records), "CPU (a port node is outside the grid)");
  grid.records.portNodes.clear();

  // Node 100 is one past the last node (99) of a 10 x 10 grid.
  zeros.nodes = outside;
  grid.records.boundaries = {GpuBoundaryBlock{{zeros}, ""}};
  EXPECT_EQ(Decide(CardRequested(), grid.records), "CPU (a block node is outside the grid)");
  grid.records.boundaries.clear();
  // With no ports or blocks left, the step-wide refusal in the records is reported as it is.
  grid.records.refusal = "CPU (a feature without card path)";
  EXPECT_EQ(Decide(CardRequested(), grid.records), "CPU (a feature without card path)");
}

TEST_F(GpuDecisionTest, EmptyBlockHasNoEffect) {
  TestGrid grid(10, 10);
  // Neither a block with no groups nor a group with no nodes gives the card any group.
  grid.records.boundaries = {GpuBoundaryBlock{}, GpuBoundaryBlock{{GpuWallGroup{}}, ""}};
  std::string status;
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status)) << status;
  EXPECT_TRUE(context_.Groups().empty());
  EXPECT_TRUE(context_.Finish());
}

TEST_F(GpuDecisionTest, MemoryOfTheCard) {
  TestGrid grid(1000, 1000);
  fake_opencl::Device small;
  small.name = "Small";
  small.globalMemory = 50'000'000;  // 0.92 of it is below the 52 MB the grid needs
  fake_opencl::Fake().platforms = {{"P", {small}}};
  EXPECT_EQ(Decide(CardRequested(), grid.records),
            "CPU (the grid needs 0.05 GB, card Small has 0.05 GB)");
  fake_opencl::Device narrow;
  // The card has enough total memory, but one array of 1000 x 1000 doubles (8,000,000 bytes) is
  // larger than the biggest single allocation allowed, so the grid is refused.
  narrow.maxAllocation = 7'999'999;  // one node array is 8 MB
  fake_opencl::Fake().platforms = {{"P", {narrow}}};
  EXPECT_EQ(Decide(CardRequested(), grid.records).substr(0, 20), "CPU (the grid needs ");
}

TEST_F(GpuDecisionTest, FailuresOnTheCardFallBackWithTheirNamesInEitherMode) {
  for (const GpuModeCard* mode : {&kXModeCard, &kHModeCard}) {
    SCOPED_TRACE(mode->kernelNames[0]);
    // SetUp is called again so that each mode starts from a fresh fake and a fresh context.
    SetUp();
    TestGrid grid(10, 10);
    grid.records.mode = mode;
    fake_opencl::Fake().buildCode = CL_BUILD_PROGRAM_FAILURE;
    // After a failed build the context keeps no program.
    EXPECT_EQ(Decide(CardRequested(), grid.records),
              "CPU (OpenCL start on Card A failed: CL_BUILD_PROGRAM_FAILURE)");
    EXPECT_FALSE(context_.HasProgram());
    fake_opencl::Fake().buildCode = CL_SUCCESS;

    fake_opencl::Fake().createBufferCode = CL_MEM_OBJECT_ALLOCATION_FAILURE;
    // A buffer creation part-way through fails. The test then checks that the buffers created
    // before it were released and the program was kept.
    fake_opencl::Fake().createBufferFailAt = 3;
    EXPECT_EQ(Decide(CardRequested(), grid.records),
              "CPU (memory on Card A: buffer of 0.00 GB: CL_MEM_OBJECT_ALLOCATION_FAILURE)");
    EXPECT_EQ(fake_opencl::Fake().buffersLive, 0);
    EXPECT_TRUE(context_.HasProgram());  // the context stays
    fake_opencl::Fake().createBufferCode = CL_SUCCESS;

    fake_opencl::Fake().writeCode = CL_OUT_OF_RESOURCES;
    EXPECT_EQ(Decide(CardRequested(), grid.records),
              "CPU (memory on Card A: GPU upload: CL_OUT_OF_RESOURCES)");
    EXPECT_EQ(fake_opencl::Fake().buffersLive, 0);
    fake_opencl::Fake().writeCode = CL_SUCCESS;

    std::string status;
    ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
    fake_opencl::Fake().kernelCode = CL_INVALID_WORK_GROUP_SIZE;
    // A kernel failure during the step makes UpdateNodes return false and keeps the error text.
    EXPECT_FALSE(context_.UpdateNodes(0));
    EXPECT_EQ(context_.ErrorText(), "GPU node update: CL_INVALID_WORK_GROUP_SIZE");
    fake_opencl::Fake().kernelCode = CL_SUCCESS;
    EXPECT_FALSE(context_.Finish());  // the error stays the step's
    ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
    fake_opencl::Fake().readCode = CL_INVALID_MEM_OBJECT;
    // A failed download at Finish is reported, and the buffers are still released.
    EXPECT_FALSE(context_.Finish());
    EXPECT_EQ(context_.ErrorText(), "GPU download: CL_INVALID_MEM_OBJECT");
    EXPECT_EQ(fake_opencl::Fake().buffersLive, 0);
  }
}

TEST_F(GpuDecisionTest, SecondCalculationCalculatesOnTheProcessor) {
  TestGrid grid(10, 10);
  std::string first, second;
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, first));
  // While the first start holds the card, a second one is refused without taking the owner's
  // buffers.
  EXPECT_FALSE(context_.Start(CardRequested(), grid.records, second));
  EXPECT_EQ(second, "CPU (the card is busy with another calculation)");
  EXPECT_TRUE(context_.OnCard());  // the owner keeps its buffers
  EXPECT_TRUE(context_.Finish());
  // After Finish releases the card, a new start succeeds.
  EXPECT_TRUE(context_.Start(CardRequested(), grid.records, second));
  EXPECT_TRUE(context_.Finish());
}

TEST_F(GpuDecisionTest, ProgramIsBuiltOncePerDevice) {
  TestGrid grid(10, 10);
  fake_opencl::Device a, b;
  fake_opencl::Fake().platforms = {{"P", {a, b}}};
  // A second decision on device 0 reuses its program. Device 1 needs its own build.
  Decide(CardRequested(0), grid.records);
  Decide(CardRequested(0), grid.records);
  EXPECT_EQ(fake_opencl::Fake().programsBuilt, 1);
  Decide(CardRequested(1), grid.records);
  EXPECT_EQ(fake_opencl::Fake().programsBuilt, 2);
}

TEST_F(GpuDecisionTest, GatherSetAroundPorts) {
  TestGrid grid(20, 20);
  // Two ports whose 9 x 9 squares overlap, one at row 0; a MAGNETIC port.
  grid.records.portNodes = {10 * 20 + 10, 10 * 20 + 12, 5};
  grid.records.magneticPortNodes = {10 * 20 + 12};
  std::string status;
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
  // Squares: rows 6..14 x cols 6..16 (99 nodes), rows 0..4 x cols 1..9 (45)
  // and around node 0 rows 0..4 x cols 0..4, adding column 0 (5).
  EXPECT_EQ(context_.GatheredCount(), 99 + 45 + 5);
  const auto& g = context_.GatheredNodes();
  // Sorted with no neighbours equal means the overlap of the two squares is gathered once.
  EXPECT_TRUE(std::is_sorted(g.begin(), g.end()));
  EXPECT_EQ(std::adjacent_find(g.begin(), g.end()), g.end());
  EXPECT_EQ(g.front(), 0);
  EXPECT_EQ(g.back(), 14 * 20 + 16);
  EXPECT_EQ(context_.PortCount(), 3);
  // The MAGNETIC port is also in portNodes, so it counts among the three ports as well.
  EXPECT_EQ(context_.MagneticPortCount(), 1);
  EXPECT_TRUE(context_.Finish());
}

TEST_F(GpuDecisionTest, WallGroupsKeepTheirOrderAndGetTheirHistoryBack) {
  TestGrid grid(10, 10);
  const int64_t metalNodes[] = {11, 12}, wallNodes[] = {21, 22, 23};
  const double terms[] = {0.5, 0.25, 0.125};
  double history[] = {1.0, 2.0, 3.0};
  GpuWallGroup zeros;
  zeros.nodes = metalNodes;
  zeros.count = 2;
  GpuWallGroup wall{
      GpuWallGroup::kThreeQuarter, 1, -10, -1, 10, wallNodes, terms, terms, terms, history, 3};
  grid.records.boundaries = {GpuBoundaryBlock{{zeros}, ""}, GpuBoundaryBlock{{wall}, ""}};
  std::string status;
  ASSERT_TRUE(context_.Start(CardRequested(), grid.records, status));
  ASSERT_EQ(context_.Groups().size(), 2u);
  EXPECT_EQ(context_.Groups()[0].kind, GpuWallGroup::kZero);
  EXPECT_EQ(context_.Groups()[1].kind, GpuWallGroup::kThreeQuarter);
  // Offset 2 here equals the node count of the zero group before this group.
  EXPECT_EQ(context_.Groups()[1].offset, 2);
  EXPECT_EQ(context_.Groups()[1].full2, -10);
  // This host value changes after the upload. Finish copies the card's history over it, which
  // restores 2.0.
  history[1] = -7.0;  // overwritten by the card's history at Finish
  EXPECT_TRUE(context_.Finish());
  // The fake runs no kernel: the history comes back as it went up.
  EXPECT_EQ(std::vector<double>(history, history + 3), (std::vector<double>{1.0, 2.0, 3.0}));
}

}  // namespace
