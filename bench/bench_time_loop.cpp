// Speed of the processor time loop: node updates per second, bytes of
// memory per node, and the achieved memory bandwidth against a STREAM-like
// triad measured in the same run with the same thread counts.
//
//   build/release/bench/bench_time_loop [--benchmark_filter=...]
//
// Counters per case: updates_per_s (node updates per second), bytes_per_node
// (state arrays plus the stepping medium, divided by the node count),
// moved_GBps (updates/s times the bytes a node update must move: 64 in the
// X-mode, 24 in the H-mode), triad_GBps (the triad with the same threads) and
// of_triad (moved_GBps / triad_GBps).

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_grid.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/node_admittance.h"
#include "solver/core/loop/node_pass_pool.h"
#include "solver/core/loop/time_loop.h"

using namespace kor;

namespace {

using namespace kor::core;

// Bytes one node update reads and writes with this layout.
template <class Mode>
constexpr double kBytesMovedPerUpdate = 0;
template <>
constexpr double kBytesMovedPerUpdate<XModeTraits> = 64;  // 6 reads + 2 writes of 8 bytes
template <>
constexpr double kBytesMovedPerUpdate<HModeTraits> = 24;  // 2 reads + 1 write

// ---- STREAM-like triad a = b + s*c, 24 bytes per element counted --------
std::map<int, double> g_triadGBps;

double MeasureTriad(int threads) {
  const int64_t n = int64_t{1} << 25;  // 3 x 256 MiB, far beyond any cache
  std::unique_ptr<double[]> a(new double[n]), b(new double[n]), c(new double[n]);
  auto band = [&](int t, auto&& body) {
    const int64_t lo = n * t / threads, hi = n * (t + 1) / threads;
    body(lo, hi);
  };
  auto parallel = [&](auto&& body) {
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back([&, t] { band(t, body); });
    band(0, body);
    for (auto& th : pool) th.join();
  };
  parallel([&](int64_t lo, int64_t hi) {
    for (int64_t i = lo; i < hi; ++i) a[i] = 0, b[i] = 1.0 + i * 1e-9, c[i] = 2.0;
  });
  double best = 0;
  for (int rep = 0; rep < 6; ++rep) {
    const double s = 1.0 + rep * 1e-3;
    const auto t0 = std::chrono::steady_clock::now();
    parallel([&](int64_t lo, int64_t hi) {
      double* __restrict pa = a.get();
      const double* __restrict pb = b.get();
      const double* __restrict pc = c.get();
      for (int64_t i = lo; i < hi; ++i) pa[i] = pb[i] + s * pc[i];
    });
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::max(best, 24.0 * n / sec / 1e9);
  }
  benchmark::DoNotOptimize(a[n / 2]);
  return best;
}

void BM_Triad(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  double gbps = 0;
  for (auto _ : state) gbps = MeasureTriad(threads);
  g_triadGBps[threads] = gbps;
  state.counters["triad_GBps"] = gbps;
  state.counters["threads"] = threads;
}

// ---- the time loop -------------------------------------------------------
// The media of the cases: vacuum, a constant permittivity 1.5, and a graded
// one where every node has its own, 1+0.5*sin(x*0.05)*cos(y*0.05) at node
// (x, y) (sin and cos of radians here; only the variety matters).
enum MediumCase : int { kVacuum = 0, kConstant = 1, kGraded = 2 };

double SumOfCase(int medium, int64_t n, int side) {
  const double x = static_cast<double>(n % side), y = static_cast<double>(n / side);
  switch (medium) {
    case kConstant:
      return 1.5;
    case kGraded:
      return 1 + 0.5 * std::sin(x * 0.05) * std::cos(y * 0.05);
    default:
      return 0.0;
  }
}

const char* NameOfCase(int medium) {
  return medium == kGraded ? "graded dielectric" : medium == kConstant ? "dielectric" : "vacuum";
}

template <class Mode>
void BM_TimeLoop(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int mediumCase = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));

  StepParameters params = BenchStepParameters(side);
  NodeStateArrays<Mode> grid;
  NodeMedium<Mode> medium;
  CKorLibError error;
  SilentMessages messages;
  std::atomic<int> running{1};
  if (!SetUpBenchGrid(
          state, params, grid, medium, [&](int64_t n) { return SumOfCase(mediumCase, n, side); },
          running, messages, error))
    return;
  // A smooth mode, so that the values are ordinary numbers.
  SNodeState view = grid.View();
  for (int iy = 1; iy < side - 1; ++iy)
    for (int ix = 1; ix < side - 1; ++ix)
      view.level[Mode::NewestLevel(0)][ix + int64_t{side} * iy] =
          std::sin(3.14159 * ix / (side - 1)) * std::sin(3.14159 * iy / (side - 1));

  TimeLoop<Mode> loop(grid, medium, params, running, error, messages);
  loop.SetThreadCount(threads);
  const int64_t interior = int64_t{side - 2} * (side - 2);
  // About 50 million node updates per iteration, whole turns.
  const int turn = Mode::kPhasesPerTurn;
  const int steps = static_cast<int>(std::max<int64_t>(turn, 50'000'000 / interior / turn * turn));
  int64_t updates = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    params.nTmax = loop.NT() + steps;
    if (loop.RunTimeLoop() != LoopEnd::kCompleted) {
      state.SkipWithError(error.GetText().c_str());
      return;
    }
    updates += interior * steps;
  }
  const double bytesPerNode =
      static_cast<double>(NodeStateArrays<Mode>::kBytesPerNode * medium.NodeCount() +
                          medium.SteppingBytes()) /
      medium.NodeCount();
  state.counters["updates_per_s"] =
      benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
  state.counters["bytes_per_node"] = bytesPerNode;
  state.counters["threads"] = loop.BandCount();
  state.counters["moved_GBps"] = benchmark::Counter(
      static_cast<double>(updates) * kBytesMovedPerUpdate<Mode> / 1e9, benchmark::Counter::kIsRate);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double movedGBps =
      static_cast<double>(updates) * kBytesMovedPerUpdate<Mode> / seconds / 1e9;
  const auto triad = g_triadGBps.find(threads);
  if (triad != g_triadGBps.end()) {
    state.counters["triad_GBps"] = triad->second;
    state.counters["of_triad"] = movedGBps / triad->second;
  }
  state.SetLabel(std::string(Mode::kName) + "-mode " + NameOfCase(mediumCase));
}

// ---- the medium set-up: grouping the nodes and converting the media --------
// With one thread the process is held to its first processor meanwhile, as
// a one-core run would be.
template <class Mode>
void BM_MediumSetUp(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int mediumCase = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof all, &all);
  if (threads == 1) {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &all)) {
        CPU_SET(c, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
  }
  StepParameters params = BenchStepParameters(side);
  CKorLibError error;
  SilentMessages messages;
  std::atomic<int> running{1};
  for (auto _ : state) {
    state.PauseTiming();
    NodeMedium<Mode> medium;
    bool ready = medium.Allocate(side, side);
    if (ready) {
      double* g = medium.SumColumn(0);
      for (int64_t n = 0; n < medium.NodeCount(); ++n) g[n] = SumOfCase(mediumCase, n, side);
    }
    state.ResumeTiming();
    AdmittanceSetup setup{params.freqHz, params.dT, params.dDelta, 1};
    if (!ready || !SetNodeAdmittance(medium, setup, running, messages, error)) {
      state.SkipWithError(ready ? error.GetText().c_str() : "no memory");
      break;
    }
    state.counters["media"] = static_cast<double>(medium.MediumCount());
  }
  sched_setaffinity(0, sizeof all, &all);
  state.counters["nodes_per_s"] = benchmark::Counter(
      static_cast<double>(side) * side * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads;
  state.SetLabel(std::string(Mode::kName) + "-mode " + NameOfCase(mediumCase));
}

}  // namespace

int main(int argc, char** argv) {
  const int all = UsableProcessorCount();
  std::vector<int> threadCounts = {1};
  if (all > 1) threadCounts.push_back(all);
  for (int t : threadCounts)
    benchmark::RegisterBenchmark("Triad", BM_Triad)
        ->Arg(t)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  auto loopCase = [&](const char* name, auto function, int side, int medium) {
    for (int t : threadCounts)
      benchmark::RegisterBenchmark(name, function)
          ->Args({side, medium, t})
          ->MinTime(3.0)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
  };
  for (int side : {256, 512, 2048, 4096})
    for (int medium : {kVacuum, kConstant})
      loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, side, medium);
  for (int side : {1024, 2048}) loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, side, kGraded);
  for (int medium : {kVacuum, kConstant, kGraded})
    loopCase("TimeLoopH", BM_TimeLoop<HModeTraits>, 2048, medium);
  for (int t : threadCounts)
    benchmark::RegisterBenchmark("MediumSetUpX", BM_MediumSetUp<XModeTraits>)
        ->Args({2048, kGraded, t})
        ->Iterations(2)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
