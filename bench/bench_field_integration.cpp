// Frequency-domain accumulation per time step: node updates per second for
// whole-grid memory sums and for the border frame. Bytes per node update in
// whole-grid storage: 8 read from the node array, 2 × 16 read and written
// for the two sums.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "foundation/fields/field_integrated.h"

using namespace kor;

namespace {

void Accumulate(benchmark::State& state, bool border) {
  const int n = static_cast<int>(state.range(0));
  CFieldIntegrated fi;
  fi.SetForceBorder(border);
  fi.SetDistributionName("/nonexistent/bench");
  fi.SetFrequency(1e9);
  fi.SetWindowStart(0.0);
  fi.SetWindowEnd(1e30);  // never ends: no files are written
  fi.SetMultiStep();
  fi.Setup(n, n, 1e-3, 0.0, 0.0, FieldIntegrationUnits{}, 1e-12);
  fi.SetComponentStride(6);
  std::vector<double> nodes(static_cast<size_t>(n) * n * 6, 0.5);
  int step = 0;
  for (auto _ : state) {
    fi.AccumulateStep(step * 1e-12, step, nodes.data());
    ++step;
    benchmark::ClobberMemory();
  }
  const double nodesPerStep =
      border ? static_cast<double>(fi.GetBorderFrame().walk.size()) : double(n) * n;
  state.counters["node_updates_per_s"] =
      benchmark::Counter(nodesPerStep * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["bytes_per_node"] = 8 + 32;
}

void BM_AccumulateWholeGrid(benchmark::State& state) {
  Accumulate(state, false);
}
void BM_AccumulateBorderFrame(benchmark::State& state) {
  Accumulate(state, true);
}

}  // namespace

BENCHMARK(BM_AccumulateWholeGrid)->Arg(256)->Arg(1024);
BENCHMARK(BM_AccumulateBorderFrame)->Arg(1024);
BENCHMARK_MAIN();
