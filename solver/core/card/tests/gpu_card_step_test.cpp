// The card step against the processor step, bit for bit, on PoCL: the same
// grid of dielectric, lossy and magnetised-plasma media, with a driven port
// (Excite, Save, Restore), a METAL block and a field output hook, run for
// several turns on each path.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "solver/core/card/gpu_time_step.h"
#include "solver/core/loop/tests/test_support.h"

using namespace kor;

namespace {

using namespace kor::core;
using kor::core::testing::TestGrid;

// Drives one node with a sine and keeps its six slots through the node pass.
class DrivenPort : public XHook, public GpuCardHook {
 public:
  explicit DrivenPort(int64_t node) : node_(node) {}
  // The flags say which of the hook's methods the loop uses: this port takes part in excitation
  // and in the save and restore pair around the node pass, and in nothing else.
  unsigned Methods() const override {
    return kHookExcite | kHookSaveBeforeNodePass | kHookRestoreAfterNodePass;
  }
  // The drive also reads the newest level at node_ + 1, so equal bits also show that both paths
  // had the same field there when the port was excited.
  void Excite(const XPhaseContext& c) override {
    c.state->Slot(XModeTraits::WrittenLevel(c.phase), node_) =
        std::sin(c.omegaT) + 0.5 * c.state->Slot(XModeTraits::NewestLevel(c.phase), node_ + 1);
  }
  // Slots 0..5 of the driven node are kept here and put back by RestoreAfterNodePass, so the node
  // pass leaves this node as the port set it.
  void SaveBeforeNodePass(const XPhaseContext& c) override {
    for (int j = 0; j < 6; ++j) saved_[j] = c.state->Slot(j, node_);
  }
  void RestoreAfterNodePass(const XPhaseContext& c) override {
    for (int j = 0; j < 6; ++j) c.state->Slot(j, node_) = saved_[j];
  }
  // The node goes into the card records as a port node; the empty string means this hook raises no
  // refusal.
  std::string AddCardRecords(GpuStepRecords& records) const override {
    records.portNodes.push_back(node_);
    return "";
  }
  // Returning false means the card path never has to bring the state back to the host for this
  // hook.
  bool NeedsHostState(const XPhaseContext&) const override { return false; }

 private:
  int64_t node_;
  double saved_[6] = {};
};

// METAL: the new level of its nodes is 0.
class MetalBlock : public XHook, public GpuCardHook {
 public:
  explicit MetalBlock(std::vector<int64_t> nodes) : nodes_(std::move(nodes)) {}
  unsigned Methods() const override { return kHookUpdateBoundaries; }
  void UpdateBoundaries(const XPhaseContext& c) override {
    for (int64_t n : nodes_) c.state->Slot(XModeTraits::WrittenLevel(c.phase), n) = 0.0;
  }
  std::string AddCardRecords(GpuStepRecords& records) const override {
    // The group points into nodes_, so it stays valid only while this MetalBlock lives and nodes_
    // is left unchanged.
    GpuWallGroup zeros;
    zeros.nodes = nodes_.data();
    zeros.count = static_cast<int64_t>(nodes_.size());
    records.boundaries.push_back(GpuBoundaryBlock{{zeros}, ""});
    return "";
  }
  bool NeedsHostState(const XPhaseContext&) const override { return false; }

 private:
  std::vector<int64_t> nodes_;
};

// Records the new level of every second phase (a field frame).
class FrameRecorder : public XHook, public GpuCardHook {
 public:
  // Only WriteOutput is used; NeedsHostState tells the card path on which steps the frame needs
  // the host state.
  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const XPhaseContext& c) override {
    // Only odd nT records a frame. With nTmax 12 there are six odd values, which gives the six
    // frames the test expects on each path.
    if (!NeedsHostState(c)) return;
    const double* level = c.state->level[XModeTraits::WrittenLevel(c.phase)];
    frames.emplace_back(level, level + c.state->nodeCount);
  }
  std::string AddCardRecords(GpuStepRecords&) const override { return ""; }
  bool NeedsHostState(const XPhaseContext& c) const override { return c.nT % 2 == 1; }
  std::vector<std::vector<double>> frames;
};

struct StepRun {
  StepRun(int nX, int nY) : grid(nX, nY) {
    EXPECT_TRUE(grid.ok);
    // Columns by thirds: dielectric, lossy with conductivity, magnetised plasma.
    double* g = grid.medium.SumColumn(0);
    double* N = grid.medium.SumColumn(1);
    double* Y = grid.medium.SumColumn(2);
    double* S = grid.medium.SumColumn(3);
    double* B = grid.medium.SumColumn(4);
    for (int iy = 0; iy < nY; ++iy)
      for (int ix = 0; ix < nX; ++ix) {
        const int64_t n = grid.Node(ix, iy);
        // For nX 131 the split is columns 0..42 dielectric (permittivity 2.5, 3.5 or 4.5 by row),
        // 43..86 lossy and 87..130 magnetised plasma.
        if (ix < nX / 3) {
          g[n] = 2.5 + (iy % 3);
        } else if (ix < 2 * nX / 3) {
          g[n] = 1.5;
          Y[n] = 0.01;
          S[n] = 0.02;
        } else {
          N[n] = 2e17;
          B[n] = 0.3;
        }
      }
    // Convert runs after every medium column is filled, so it sees the final media.
    EXPECT_TRUE(grid.Convert()) << grid.error.GetText();
    // Each StepRun seeds its own generator with 11, so both runs start from the same levels 0..3.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    SNodeState view = grid.state.View();
    for (int64_t n = 0; n < view.nodeCount; ++n)
      for (int j = 0; j < 4; ++j) view.level[j][n] = value(random) * 1e-3;
    grid.params.nTmax = 12;
    port = std::make_unique<DrivenPort>(grid.Node(nX / 2, nY / 2));
    metal = std::make_unique<MetalBlock>(
        std::vector<int64_t>{grid.Node(5, 5), grid.Node(6, 5), grid.Node(5, 5)});
    // The hooks run in this order on both paths: port, metal, frames.
    hooks = {port.get(), metal.get(), &frames};
  }
  TestGrid<XModeTraits> grid;
  std::unique_ptr<DrivenPort> port;
  std::unique_ptr<MetalBlock> metal;
  FrameRecorder frames;
  std::vector<XHook*> hooks;
};

// memcmp compares bytes, so 0.0 against -0.0, or two NaNs with different payloads, count as
// different. This is stricter than comparing with ==.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Copies slot j of every node, so the result outlives later changes to the state.
std::vector<double> Slot(TestGrid<XModeTraits>& g, int j) {
  SNodeState v = g.state.View();
  const double* p = &v.Slot(j, 0);
  return std::vector<double>(p, p + v.nodeCount);
}

TEST(GpuCardStepTest, CardGivesTheProcessorsBits) {
  const int nX = 131, nY = 37;  // 131: the pass's global width has surplus items
  // Two grids built the same way, one for each path, so neither run disturbs the other's state.
  StepRun cpu(nX, nY), card(nX, nY);

  TimeLoop<XModeTraits> cpuLoop(cpu.grid.state, cpu.grid.medium, cpu.grid.params, cpu.grid.running,
                                cpu.grid.error, cpu.grid.messages);
  cpuLoop.SetHooks(cpu.hooks);
  ASSERT_EQ(cpuLoop.RunTimeLoop(), LoopEnd::kCompleted) << cpu.grid.error.GetText();

  GpuContext context;
  GpuSettings settings;
  settings.requestedCard = 0;
  settings.minNodes = 0;
  settings.deviceType = CL_DEVICE_TYPE_ALL;
  TimeLoop<XModeTraits> cardLoop(card.grid.state, card.grid.medium, card.grid.params,
                                 card.grid.running, card.grid.error, card.grid.messages);
  std::string status;
  const LoopEnd end = RunTimeLoopOnCardOrProcessor(cardLoop, card.grid.state, card.grid.medium,
                                                   card.grid.params, card.hooks, context, settings,
                                                   card.grid.messages, card.grid.error, status);
  // The context is released before the status is checked, so it is freed whether the test goes on
  // or is skipped.
  context.Release();
  // Any status that does not begin with "GPU" is a fall-back to the processor, so there is nothing
  // to compare.
  if (status.rfind("GPU", 0) != 0) GTEST_SKIP() << status;
  ASSERT_EQ(end, LoopEnd::kCompleted) << card.grid.error.GetText();
  // Equal NT and T mean both loops took the same number of steps and ended at the same time.
  EXPECT_EQ(cardLoop.NT(), cpuLoop.NT());
  EXPECT_EQ(cardLoop.T(), cpuLoop.T());
  for (int j = 0; j < 6; ++j) EXPECT_TRUE(SameBits(Slot(cpu.grid, j), Slot(card.grid, j))) << j;
  ASSERT_EQ(card.frames.frames.size(), 6u);
  ASSERT_EQ(cpu.frames.frames.size(), 6u);
  for (size_t f = 0; f < 6; ++f) EXPECT_TRUE(SameBits(cpu.frames.frames[f], card.frames.frames[f]));
  // The run did something: the port's wave reached the far columns.
  EXPECT_NE(Slot(card.grid, 3)[card.grid.Node(nX / 2 + 5, nY / 2)], 0.0);
}

TEST(GpuCardStepTest, HookWithoutCardPathKeepsTheProcessor) {
  // PlainBoundary is not a GpuCardHook, so it gives the records builder nothing and the step has
  // to refuse the card.
  class PlainBoundary : public XHook {
   public:
    unsigned Methods() const override { return kHookUpdateBoundaries; }
  } plain;
  StepRun run(20, 20);
  run.hooks.push_back(&plain);
  GpuStepRecords records = BuildGpuStepRecords(run.grid.state, run.grid.medium, run.hooks);
  EXPECT_EQ(records.refusal, "CPU (a port or boundary of the step has no card path)");
  // The port and the metal block still add their records when another hook causes the refusal.
  EXPECT_EQ(records.portNodes.size(), 1u);
  ASSERT_EQ(records.boundaries.size(), 1u);
  // Medium indices of a row walk its spans: the thirds of the grid.
  std::vector<uint32_t> media(20);
  // This fills the medium index of each of the 20 nodes of row 3. Column 19 is at least 2 * 20 / 3
  // = 13, so it is plasma; column 0 is below 20 / 3 = 6, so it is dielectric.
  records.grid.mediumIndices(run.grid.Node(0, 3), 20, media.data());
  // Each medium has six entries in the table, and entry 3 is non-zero only for the magnetised
  // plasma.
  EXPECT_EQ(records.grid.admittanceTable[6 * media[19] + 3] != 0.0, true);  // plasma
  EXPECT_EQ(records.grid.admittanceTable[6 * media[0] + 3], 0.0);           // dielectric
}

}  // namespace
