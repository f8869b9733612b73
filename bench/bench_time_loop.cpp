// Speed of the processor time loop: node updates per second, bytes of
// memory per node, and the achieved memory bandwidth against a pinned,
// first-touch bandwidth reference measured in the same run with the same
// thread counts; and the speed of the medium set-up.
//
//   build/release/bench/bench_time_loop [--benchmark_filter=...]
//
// Counters per loop case: updates_per_s (node updates per second),
// bytes_per_node (state arrays plus the stepping medium, divided by the node
// count), bytes_per_update (what a node update must move: 64 in the X-mode,
// 24 in the H-mode, 16 more in graded runs), block_depth (node passes per
// phase block; the third argument asks for it, 0 = the loop's default, 1 =
// one pass at a time), eff_bytes_per_update (bytes_per_update over the block
// depth: a block moves each row once), moved_GBps (updates/s times
// eff_bytes_per_update), of_triad and of_inplace (moved_GBps as a share of
// the reference's triad and in-place streams with the same threads; run the
// Bandwidth cases in the same run for these).

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Bytes one node update reads and writes with this layout; a graded run
// reads y0 and y1 per node besides.
template <class Mode>
constexpr double kBytesMovedPerUpdate = 0;
template <>
constexpr double kBytesMovedPerUpdate<XModeTraits> = 64;  // 6 reads + 2 writes of 8 bytes
template <>
constexpr double kBytesMovedPerUpdate<HModeTraits> = 24;  // 2 reads + 1 write
constexpr double kGradedBytesPerUpdate = 16;

// ---- the bandwidth reference ---------------------------------------------
// Threads pinned to the processors of the affinity mask, one each, and
// threads left to the scheduler (on a shared machine pinning can land on
// busy processors); the better of the two counts. Every page is first
// touched by the thread that streams it. Two streams: a
// STREAM-like triad a = b + s*c (24 bytes per element counted) and an
// in-place read-modify-write a = a*s + c0 (16 bytes), the access of a node
// pass writing the arrays it reads.
struct Bandwidth {
  double triad = 0, inPlace = 0;
};
std::map<int, Bandwidth> g_bandwidth;

void PinToProcessor(int index) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) return;
  int seen = 0;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (!CPU_ISSET(c, &mask)) continue;
    if (seen++ == index) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(c, &one);
      sched_setaffinity(0, sizeof one, &one);
      return;
    }
  }
}

Bandwidth MeasureBandwidth(int threads, bool pinned) {
  const int64_t n = int64_t{1} << 25;  // 3 x 256 MiB, far beyond any cache
  std::unique_ptr<double[]> a(new double[n]), b(new double[n]), c(new double[n]);
  cpu_set_t callerMask;
  sched_getaffinity(0, sizeof callerMask, &callerMask);
  auto parallel = [&](auto&& body) {
    std::vector<std::thread> pool;
    auto band = [&](int t) {
      if (pinned) PinToProcessor(t);
      body(n * t / threads, n * (t + 1) / threads);
    };
    for (int t = 1; t < threads; ++t) pool.emplace_back(band, t);
    band(0);
    for (auto& th : pool) th.join();
  };
  parallel([&](int64_t lo, int64_t hi) {
    for (int64_t i = lo; i < hi; ++i) a[i] = 0, b[i] = 1.0 + i * 1e-9, c[i] = 2.0;
  });
  Bandwidth best;
  for (int rep = 0; rep < 6; ++rep) {
    const double s = 1.0 + rep * 1e-3;
    auto t0 = std::chrono::steady_clock::now();
    parallel([&](int64_t lo, int64_t hi) {
      double* __restrict pa = a.get();
      const double* __restrict pb = b.get();
      const double* __restrict pc = c.get();
      for (int64_t i = lo; i < hi; ++i) pa[i] = pb[i] + s * pc[i];
    });
    double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best.triad = std::max(best.triad, 24.0 * n / sec / 1e9);
    t0 = std::chrono::steady_clock::now();
    parallel([&](int64_t lo, int64_t hi) {
      double* __restrict pa = a.get();
      for (int64_t i = lo; i < hi; ++i) pa[i] = pa[i] * s + 1e-9;
    });
    sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best.inPlace = std::max(best.inPlace, 16.0 * n / sec / 1e9);
  }
  sched_setaffinity(0, sizeof callerMask, &callerMask);
  benchmark::DoNotOptimize(a[n / 2]);
  return best;
}

void BM_Bandwidth(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  Bandwidth measured;
  for (auto _ : state) {
    const Bandwidth loose = MeasureBandwidth(threads, false);
    const Bandwidth pinned = MeasureBandwidth(threads, true);
    measured = {std::max(loose.triad, pinned.triad), std::max(loose.inPlace, pinned.inPlace)};
  }
  g_bandwidth[threads] = measured;
  state.counters["triad_GBps"] = measured.triad;
  state.counters["inplace_GBps"] = measured.inPlace;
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
  const int blockDepth = static_cast<int>(state.range(3));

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
  loop.SetBlockDepth(blockDepth);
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
  const double bytesPerUpdate =
      kBytesMovedPerUpdate<Mode> + (medium.GradedNodeCount() > 0 ? kGradedBytesPerUpdate : 0);
  state.counters["bytes_per_update"] = bytesPerUpdate;
  state.counters["block_depth"] = loop.BlockDepth();
  const double effectiveBytes = bytesPerUpdate / loop.BlockDepth();
  state.counters["eff_bytes_per_update"] = effectiveBytes;
  state.counters["moved_GBps"] = benchmark::Counter(
      static_cast<double>(updates) * effectiveBytes / 1e9, benchmark::Counter::kIsRate);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double movedGBps = static_cast<double>(updates) * effectiveBytes / seconds / 1e9;
  const auto reference = g_bandwidth.find(threads);
  if (reference != g_bandwidth.end()) {
    state.counters["of_triad"] = movedGBps / reference->second.triad;
    state.counters["of_inplace"] = movedGBps / reference->second.inPlace;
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
  // KOR_BENCH_THREADS="1,2,4" measures other thread counts than one and all.
  std::vector<int> threadCounts = {1};
  if (all > 1) threadCounts.push_back(all);
  if (const char* list = std::getenv("KOR_BENCH_THREADS")) {
    threadCounts.clear();
    for (const char* p = list; *p;) {
      char* end = nullptr;
      const long t = std::strtol(p, &end, 10);
      if (end == p) break;
      if (t > 0) threadCounts.push_back(static_cast<int>(t));
      p = *end == ',' ? end + 1 : end;
    }
    if (threadCounts.empty()) threadCounts = {1};
  }
  for (int t : threadCounts)
    benchmark::RegisterBenchmark("Bandwidth", BM_Bandwidth)
        ->Arg(t)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  auto loopCase = [&](const char* name, auto function, int side, int medium, int depth = 0) {
    for (int t : threadCounts)
      benchmark::RegisterBenchmark(name, function)
          ->Args({side, medium, t, depth})
          ->MinTime(3.0)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
  };
  for (int side : {256, 512, 2048, 4096})
    for (int medium : {kVacuum, kConstant})
      loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, side, medium);
  // Beside the default: blocks on grids the cache holds (the default steps
  // them one pass at a time), one pass at a time and a shallower block on
  // grids it does not.
  for (int side : {256, 512}) loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, side, kVacuum, 4);
  for (int side : {2048, 4096}) loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, side, kVacuum, 1);
  loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, 2048, kVacuum, 2);
  loopCase("TimeLoopH", BM_TimeLoop<HModeTraits>, 2048, kVacuum, 1);
  // The graded medium beside the constant one on the same grid.
  for (int medium : {kConstant, kGraded})
    loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, 1024, medium);
  loopCase("TimeLoopX", BM_TimeLoop<XModeTraits>, 2048, kGraded);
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
