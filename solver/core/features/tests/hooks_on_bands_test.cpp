// Ports and walls on the pool's bands: a line between MAGNETIC ports on
// both side columns, MAGNETIC walls along the top and bottom, METAL on the
// outer rows. Any thread count, block depth, chunk of rows and
// stop-and-resume gives the bits of one thread stepping one pass at a time
// with every hook method run whole, in both modes, and the same measured
// outgoing waves. On the tall grid the side strips of the
// phase blocks are a band's worth of work and go to the pool.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/sections/block_type_code.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/features/input_port_hook.h"
#include "solver/core/features/metal_wall_hook.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

using testing::TestGrid;

// The outgoing waves of the ports after every step of time.
template <class Mode, class PortHook>
class OutgoingRecorder final : public TimeStepHook<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  OutgoingRecorder(const PortHook& left, const PortHook& right) : left_(left), right_(right) {}
  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const Context&) override {
    waves.push_back(left_.LastOutgoing());
    waves.push_back(right_.LastOutgoing());
  }
  std::vector<double> waves;

 private:
  const PortHook& left_;
  const PortHook& right_;
};

// A MAGNETIC (or conducting-ended) port on column `column` (rows 2 ..
// nY-3), entering towards column + front, its nodes behind it cleared
// unless on the grid edge.
InputPort SidePort(int block, int typeCode, int column, int front, const StepParameters& params,
                   bool magnetic = true) {
  const int nX = params.nX, nY = params.nY;
  InputPort port;
  port.blockNumber = block;
  port.typeCode = typeCode;
  port.magnetic = magnetic;
  for (int r = 2; r <= nY - 3; ++r) {
    port.nodes.push_back(column + int64_t{nX} * r);
    const int behind = column - front;
    if (behind >= 0 && behind < nX) port.behindNodes.push_back(behind + int64_t{nX} * r);
  }
  port.frontOffset = front;
  port.alongOffset = nX;
  port.admittance = GetWaveAdmittance(0.0, params.freqHz, params.dDelta);
  SetPortWeights(port, params.dDelta);
  return port;
}

struct RunResult {
  std::vector<double> slots;
  std::vector<double> waves;
};

// Runs the hooks on the grid up to each of stops in turn; every slot of
// every node at the end.
template <class Mode>
std::vector<double> RunHooks(TestGrid<Mode>& grid, const std::vector<TimeStepHook<Mode>*>& hooks,
                             int threads, int depth, int chunkRows, const std::vector<int>& stops) {
  TimeLoop<Mode> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                      grid.messages);
  loop.SetHooks(hooks);
  loop.SetThreadCount(threads);
  loop.SetBlockDepth(depth);
  if (chunkRows < 0)
    loop.SetWholeHooksReference(true);
  else
    loop.SetHookChunkRows(chunkRows);
  for (int stop : stops) {
    grid.params.nTmax = stop;
    EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
  }
  std::vector<double> slots;
  const SNodeState st = grid.state.View();
  for (int s = 0; s < st.SlotCount(); ++s)
    for (int64_t n = 0; n < st.nodeCount; ++n) slots.push_back(st.Slot(s, n));
  return slots;
}

template <class Mode, class PortHook, class WallHook>
RunResult RunLine(int nX, int nY, int threads, int depth, int chunkRows,
                  const std::vector<int>& stops) {
  TestGrid<Mode> grid(nX, nY, 1e-3, 2e10);
  double* g = grid.medium.SumColumn(0);
  for (int iy = 20; iy < 35; ++iy)
    for (int ix = 18; ix < 30; ++ix) g[grid.Node(ix, iy)] = 3.0;
  EXPECT_TRUE(grid.Convert());
  PortHook left(SidePort(1, kBlockInputLeft, 1, 1, grid.params), PortSignalSink{});
  PortHook right(SidePort(2, kBlockInputRight, nX - 1, -1, grid.params), PortSignalSink{});
  std::vector<BoundaryNode> walls;
  std::vector<int64_t> metal;
  for (int c = 1; c < nX - 1; ++c) {
    walls.push_back({grid.Node(c, 1), 13, 0.0});      // bottom: full neighbour above
    walls.push_back({grid.Node(c, nY - 2), 7, 0.0});  // top: full neighbour below
  }
  for (int c = 0; c < nX; ++c) {
    metal.push_back(grid.Node(c, 0));
    metal.push_back(grid.Node(c, nY - 1));
  }
  WallHook wallHook(walls, grid.medium);
  MetalWallHook<Mode> metalHook(metal);
  OutgoingRecorder<Mode, PortHook> recorder(left, right);
  RunResult result;
  result.slots = RunHooks<Mode>(grid, {&left, &wallHook, &right, &metalHook, &recorder}, threads,
                                depth, chunkRows, stops);
  result.waves = recorder.waves;
  return result;
}

template <class Mode, class PortHook, class WallHook>
void ExpectTheBitsOfOneThread(int nX, int nY) {
  const RunResult one = RunLine<Mode, PortHook, WallHook>(nX, nY, 1, 1, -1, {48});
  double energy = 0;
  for (double v : one.slots) energy += v * v;
  EXPECT_GT(energy, 1e-3);  // the ports have filled the line
  ASSERT_EQ(one.waves.size(), 96u);
  for (const auto& [threads, depth, chunkRows, stops] :
       std::vector<std::tuple<int, int, int, std::vector<int>>>{{1, 1, 0, {48}},
                                                                {1, 1, 1, {48}},
                                                                {1, 4, 3, {17, 48}},
                                                                {1, 0, 0, {48}},
                                                                {2, 1, 0, {48}},
                                                                {3, 1, 2, {10, 48}},
                                                                {8, 1, 0, {48}},
                                                                {4, 4, 5, {48}},
                                                                {5, 2, 0, {6, 22, 48}},
                                                                {8, 0, 0, {12, 48}},
                                                                {8, 0, 1, {48}}}) {
    SCOPED_TRACE(::testing::Message()
                 << "threads " << threads << " depth " << depth << " chunk rows " << chunkRows);
    const RunResult many =
        RunLine<Mode, PortHook, WallHook>(nX, nY, threads, depth, chunkRows, stops);
    ASSERT_EQ(many.slots.size(), one.slots.size());
    size_t first = 0;
    while (first < one.slots.size() &&
           std::memcmp(&many.slots[first], &one.slots[first], sizeof(double)) == 0)
      ++first;
    EXPECT_EQ(first, one.slots.size())
        << "first difference: node " << first % (nX * nY) << " slot " << first / (nX * nY);
    ASSERT_EQ(many.waves.size(), one.waves.size());
    EXPECT_EQ(std::memcmp(many.waves.data(), one.waves.data(), one.waves.size() * sizeof(double)),
              0);
  }
}

// A grid past the state size for the automatic phase blocks (side nodes
// square): the hooks' place is tried both ways as the run goes.
template <class Mode, class PortHook, class WallHook>
void ExpectTheBitsOfOneThreadWithAutomaticBlocks(int side) {
  const RunResult one = RunLine<Mode, PortHook, WallHook>(side, side, 1, 1, -1, {48});
  const RunResult many = RunLine<Mode, PortHook, WallHook>(side, side, 4, 0, 0, {10, 48});
  ASSERT_EQ(many.slots.size(), one.slots.size());
  EXPECT_EQ(std::memcmp(many.slots.data(), one.slots.data(), one.slots.size() * sizeof(double)), 0);
  ASSERT_EQ(many.waves.size(), one.waves.size());
  EXPECT_EQ(std::memcmp(many.waves.data(), one.waves.data(), one.waves.size() * sizeof(double)), 0);
}

TEST(HooksOnBands, AutomaticBlocksOnALargeGridGiveTheBitsOfOneThread) {
  // 48 and 16 bytes a node: past 32 MB.
  ExpectTheBitsOfOneThreadWithAutomaticBlocks<XModeTraits, InputPortHook, BoundaryWallHook>(840);
  ExpectTheBitsOfOneThreadWithAutomaticBlocks<HModeTraits, HModeInputPortHook,
                                              HModeBoundaryWallHook>(1460);
}

// Port nodes that the node pass leaves alone on the pool, where walls and
// another port write them too: a MAGNETIC port inside the grid with a wall
// down part of it (the port's own values must come back after the wall),
// a conducting-ended port whose nodes lie behind the first port (cleared
// by it after their own update), and a conducting-ended port with a wall
// down part of it (the wall's values stay).
RunResult RunCrossingPorts(int threads, int depth, int chunkRows, const std::vector<int>& stops) {
  const int nX = 40, nY = 64;
  TestGrid<XModeTraits> grid(nX, nY, 1e-3, 2e10);
  double* g = grid.medium.SumColumn(0);
  for (int iy = 20; iy < 35; ++iy)
    for (int ix = 12; ix < 24; ++ix) g[grid.Node(ix, iy)] = 3.0;
  EXPECT_TRUE(grid.Convert());
  InputPortHook behind(SidePort(1, kBlockInputLeft, 2, 1, grid.params, false), PortSignalSink{});
  InputPortHook left(SidePort(2, kBlockInputLeft, 3, 1, grid.params), PortSignalSink{});
  InputPortHook right(SidePort(3, kBlockInputRight, nX - 4, -1, grid.params, false),
                      PortSignalSink{});
  std::vector<BoundaryNode> walls;
  for (int r = 10; r < 20; ++r) {
    walls.push_back({grid.Node(3, r), 11, 0.0});       // full neighbour on the right
    walls.push_back({grid.Node(nX - 4, r), 14, 0.0});  // full neighbour on the left
  }
  BoundaryWallHook wallHook(walls, grid.medium);
  RunResult result;
  result.slots = RunHooks<XModeTraits>(grid, {&behind, &left, &right, &wallHook}, threads, depth,
                                       chunkRows, stops);
  for (const InputPortHook* port : {&behind, &left, &right})
    result.waves.push_back(port->LastOutgoing());
  return result;
}

TEST(HooksOnBands, PortNodesUnderWallsAndBehindPortsGiveTheBitsOfOneThread) {
  const RunResult one = RunCrossingPorts(1, 1, -1, {40});
  double energy = 0;
  for (double v : one.slots) energy += v * v;
  EXPECT_GT(energy, 1e-3);
  for (const auto& [threads, depth, chunkRows, stops] :
       std::vector<std::tuple<int, int, int, std::vector<int>>>{{1, 1, 0, {40}},
                                                                {4, 1, 0, {40}},
                                                                {3, 1, 2, {9, 40}},
                                                                {4, 4, 0, {40}},
                                                                {2, 2, 3, {40}}}) {
    SCOPED_TRACE(::testing::Message()
                 << "threads " << threads << " depth " << depth << " chunk rows " << chunkRows);
    const RunResult many = RunCrossingPorts(threads, depth, chunkRows, stops);
    ASSERT_EQ(many.slots.size(), one.slots.size());
    EXPECT_EQ(std::memcmp(many.slots.data(), one.slots.data(), one.slots.size() * sizeof(double)),
              0);
    EXPECT_EQ(std::memcmp(many.waves.data(), one.waves.data(), one.waves.size() * sizeof(double)),
              0);
  }
}

TEST(HooksOnBands, XModePortsAndWallsGiveTheBitsOfOneThread) {
  for (const auto& [nX, nY] : {std::pair{48, 60}, std::pair{40, 3000}}) {
    SCOPED_TRACE(::testing::Message() << nX << " x " << nY);
    ExpectTheBitsOfOneThread<XModeTraits, InputPortHook, BoundaryWallHook>(nX, nY);
  }
}

TEST(HooksOnBands, HModePortsAndWallsGiveTheBitsOfOneThread) {
  for (const auto& [nX, nY] : {std::pair{48, 60}, std::pair{40, 3000}}) {
    SCOPED_TRACE(::testing::Message() << nX << " x " << nY);
    ExpectTheBitsOfOneThread<HModeTraits, HModeInputPortHook, HModeBoundaryWallHook>(nX, nY);
  }
}

}  // namespace
}  // namespace kor::core
