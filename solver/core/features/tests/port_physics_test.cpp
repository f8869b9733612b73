// Ports and walls on small grids: a guide between two METAL walls fed by a
// matched port at its left end and terminated at its right end. The port
// measures the returning wave, so |b| / |e| is the reflection of the
// termination: small for an ABSORBER, full for METAL (a short) and for a
// MAGNETIC wall (an open end). A long run with a port stays bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/sections/block_type_code.h"
#include "solver/core/blocks/tests/wall_test_support.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/features/input_port_hook.h"
#include "solver/core/features/metal_wall_hook.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

using testing::MillimetreGrid;
using testing::MmEntry;
using testing::TestGrid;

// Records e and b of a port after every step of time.
class PortRecorder final : public TimeStepHook<XModeTraits> {
 public:
  explicit PortRecorder(const InputPortHook& port) : port_(port) {}
  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const Context&) override {
    incident.push_back(port_.LastIncident());
    outgoing.push_back(port_.LastOutgoing());
  }
  double LastAmplitude(const std::vector<double>& v, size_t steps) const {
    double m = 0;
    for (size_t i = v.size() - steps; i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
  }
  std::vector<double> incident, outgoing;

 private:
  const InputPortHook& port_;
};

enum class End { kAbsorber, kMetal, kMagnetic };

// Guide 27 mm wide (cut-off 5.6 GHz) at 20 GHz, 100 mm long, grid 122 x 32.
struct Guide {
  explicit Guide(End end) : mm(120, 30, 20), grid(122, 32, 1e-3, 20e9) {
    EXPECT_FALSE(mm.error.IsError()) << mm.error.GetText();
    EXPECT_EQ(mm.param.GetNX(), 122);
    EXPECT_TRUE(grid.Convert()) << grid.error.GetText();
    BlockEntry input = MmEntry(1, kBlockInputLeft, -100, 100, 0, 0);
    input.coord[2] = -1;
    input.coord[3] = 1;
    InputPort port;
    BuildInputPort(&input, mm.param, "", port, mm.error);
    EXPECT_FALSE(mm.error.IsError()) << mm.error.GetText();
    EXPECT_EQ(port.nodes.front(), mm.Node(0, 2));
    EXPECT_EQ(port.nodes.back(), mm.Node(0, 29));
    portHook = std::make_unique<InputPortHook>(port, PortSignalSink{});
    recorder = std::make_unique<PortRecorder>(*portHook);

    std::vector<int64_t> rails, shortCircuit;
    for (int c = 0; c < 122; ++c) {
      rails.push_back(mm.Node(c, 2));
      rails.push_back(mm.Node(c, 29));
    }
    std::vector<BoundaryNode> wall;
    if (end == End::kAbsorber) {
      const BlockEntry e = MmEntry(2, kBlockAbsorber, 100, 200, 2, 29);
      BuildRectAbsorber(&e, mm.param, wall, mm.error);
    } else if (end == End::kMagnetic) {
      const BlockEntry e = MmEntry(2, kBlockMagnetic, 100, 200, 2, 28);
      BuildRectMagnetic(&e, mm.param, wall, mm.error);
    } else {
      for (int r = 2; r <= 29; ++r) shortCircuit.push_back(mm.Node(100, r));
    }
    EXPECT_FALSE(mm.error.IsError()) << mm.error.GetText();
    KeepFirstOfEachNode(wall);
    SetAbsorberLoads(wall, grid.medium, 20e9, 1e-3);
    hooks.push_back(portHook.get());
    if (!wall.empty()) {
      wallHook = std::make_unique<BoundaryWallHook>(wall, grid.medium);
      hooks.push_back(wallHook.get());
    }
    if (!shortCircuit.empty()) {
      shortHook = std::make_unique<MetalWallHook<XModeTraits>>(shortCircuit);
      hooks.push_back(shortHook.get());
    }
    railHook = std::make_unique<MetalWallHook<XModeTraits>>(rails);
    hooks.push_back(railHook.get());
    hooks.push_back(recorder.get());
  }

  // |b| / |e| over the last 400 steps of time (about 14 periods).
  double Reflection(int steps) {
    TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                               grid.messages);
    loop.SetHooks(hooks);
    grid.params.nTmax = steps;
    EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
    return recorder->LastAmplitude(recorder->outgoing, 400) /
           recorder->LastAmplitude(recorder->incident, 400);
  }

  MillimetreGrid mm;
  TestGrid<XModeTraits> grid;
  std::unique_ptr<InputPortHook> portHook;
  std::unique_ptr<PortRecorder> recorder;
  std::unique_ptr<BoundaryWallHook> wallHook;
  std::unique_ptr<MetalWallHook<XModeTraits>> shortHook, railHook;
  std::vector<TimeStepHook<XModeTraits>*> hooks;
};

TEST(PortPhysics, AbsorberReflectsFarLessThanMetalOrMagneticEnds) {
  Guide absorber(End::kAbsorber), metal(End::kMetal), magnetic(End::kMagnetic);
  const double rAbsorber = absorber.Reflection(3000);
  const double rMetal = metal.Reflection(3000);
  const double rMagnetic = magnetic.Reflection(3000);
  // Measured: about 0.02 against about 1 for both mirrors. The absorber-
  // terminated guide is a matched line: its outgoing wave is near zero.
  EXPECT_LT(rAbsorber, 0.06);
  EXPECT_NEAR(rMetal, 1.0, 0.05);
  EXPECT_NEAR(rMagnetic, 1.0, 0.05);
  std::printf("reflection: absorber %.4f, metal %.4f, magnetic %.4f\n", rAbsorber, rMetal,
              rMagnetic);
}

TEST(PortPhysics, RunOf100000StepsWithAPortStaysBounded) {
  MillimetreGrid mm(30, 14, 30);  // 32 x 16 nodes, 30 GHz
  TestGrid<XModeTraits> grid(32, 16, 1e-3, 30e9);
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();
  BlockEntry input = MmEntry(1, kBlockInputLeft, -100, 100, 0, 0);
  input.coord[2] = -1;
  input.coord[3] = 1;
  input.x0 = 3e-3;  // off the grid edge: the nodes behind are cleared
  InputPort port;
  BuildInputPort(&input, mm.param, "", port, mm.error);
  ASSERT_FALSE(mm.error.IsError()) << mm.error.GetText();
  InputPortHook portHook(port, PortSignalSink{});
  std::vector<BoundaryNode> wall;
  const BlockEntry e = MmEntry(2, kBlockAbsorber, 20, 40, -10, 40);
  BuildRectAbsorber(&e, mm.param, wall, mm.error);
  ASSERT_FALSE(mm.error.IsError()) << mm.error.GetText();
  KeepFirstOfEachNode(wall);
  BoundaryWallHook wallHook(wall, grid.medium);
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetHooks({&portHook, &wallHook});
  SNodeState st = grid.state.View();
  auto peak = [&] {
    double m = 0;
    for (int s = 0; s < 4; ++s)
      for (int64_t n = 0; n < grid.medium.NodeCount(); ++n)
        m = std::max(m, std::fabs(st.level[s][n]));
    return m;
  };
  grid.params.nTmax = 50000;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  const double half = peak();
  grid.params.nTmax = 100000;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  const double full = peak();
  EXPECT_TRUE(std::isfinite(full));
  EXPECT_GT(half, 0.0);
  EXPECT_LT(full, 1.2 * half);
}

}  // namespace
}  // namespace kor::core
