// The card path beside the processor path in one run: node updates per
// second of the time loop of each mode on the OpenCL device (PoCL's
// processor device where there is no card) and on the processor's threads,
// same grid.
//
//   POCL_CACHE_DIR=build/release/pocl_cache build/release/bench/bench_gpu
//
// Counters: updates_per_s, bytes_per_node (host: state arrays and stepping
// medium; card: the state arrays (X-mode 48 bytes, H-mode 16), a 4-byte
// medium index and the medium table, divided by the node count). The card
// figure includes the launch overhead of one kernel per step of time and no
// transfers (no port, no output).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "bench/bench_grid.h"
#include "solver/core/card/gpu_time_step.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/node_admittance.h"

using namespace kor;

namespace {

using namespace kor::core;

template <class Mode>
void BM_TimeLoop(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool onCard = state.range(1) != 0;
  StepParameters params = BenchStepParameters(side);
  NodeStateArrays<Mode> grid;
  NodeMedium<Mode> medium;
  CKorLibError error;
  SilentMessages messages;
  std::atomic<int> running{1};
  if (!SetUpBenchGrid(
          state, params, grid, medium, [&](int64_t n) { return (n / side) < side / 2 ? 3.0 : 0.0; },
          running, messages, error))
    return;
  SNodeState view = grid.View();
  for (int iy = 1; iy < side - 1; ++iy)
    for (int ix = 1; ix < side - 1; ++ix)
      view.level[Mode::NewestLevel(0)][ix + int64_t{side} * iy] =
          std::sin(3.14159 * ix / (side - 1)) * std::sin(3.14159 * iy / (side - 1));

  TimeLoop<Mode> loop(grid, medium, params, running, error, messages);
  GpuContext context;
  GpuSettings settings;
  settings.minNodes = 0;
  settings.deviceType = CL_DEVICE_TYPE_ALL;
  if (onCard) settings.requestedCard = 0;
  const std::vector<TimeStepHook<Mode>*> hooks;
  const int64_t interior = int64_t{side - 2} * (side - 2);
  // Enough steps that the upload and download of a run weigh little.
  const int steps = static_cast<int>(std::max<int64_t>(40, 20'000'000 / interior / 4 * 4));
  static_assert(4 % Mode::kPhasesPerTurn == 0, "whole turns");
  int64_t updates = 0;
  std::string status;
  for (auto _ : state) {
    params.nTmax = loop.NT() + steps;
    const LoopEnd end = RunTimeLoopOnCardOrProcessor(loop, grid, medium, params, hooks, context,
                                                     settings, messages, error, status);
    if (onCard && status.rfind("GPU", 0) != 0) {
      state.SkipWithError(status.c_str());
      return;
    }
    if (end != LoopEnd::kCompleted) {
      state.SkipWithError(error.GetText().c_str());
      return;
    }
    updates += interior * steps;
  }
  state.counters["updates_per_s"] =
      benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
  const double nodes = static_cast<double>(medium.NodeCount());
  state.counters["bytes_per_node"] =
      onCard ? static_cast<double>(GpuContext::CardBytesNeeded(
                   ModeCardOf<Mode>(), medium.NodeCount(), medium.MediumCount(), 0, 0, 0)) /
                   nodes
             : (NodeStateArrays<Mode>::kBytesPerNode * nodes +
                static_cast<double>(medium.SteppingBytes())) /
                   nodes;
  state.SetLabel(onCard ? status : "processor, all threads");
}

void BothGridsOnBothPaths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"side", "card"})
      ->ArgsProduct({{512, 2048}, {0, 1}})
      ->MinTime(2.0)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_TimeLoop, XModeTraits)->Apply(BothGridsOnBothPaths);
BENCHMARK_TEMPLATE(BM_TimeLoop, HModeTraits)->Apply(BothGridsOnBothPaths);
BENCHMARK_MAIN();
