// Speed of the parallel permittivity fill: a position-dependent medium text
// over a 4096 x 4096 grid (one RECT_STAT block covering the whole grid),
// with one worker and with all workers (a thread count of 0 in the settings).
//
//   build/release/bench/bench_eps_fill [--benchmark_filter=...]
//
// Counters: nodes_per_s (nodes evaluated and added per second) and
// bytes_per_node (8: the fill writes one double of the medium sum column
// per node; the text, read once per block, is run per node and dominates).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "solver/core/blocks/eps_expression.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"

using namespace kor;
using namespace kor::core;

namespace {

constexpr int kSide = 4096;

void FillExpression(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  ScopedExpressionContext context;
  CKorVXH_IndanParam param;
  CKorLibError error;
  const std::string side = std::to_string(kSide - 2);
  for (std::string line :
       {std::string("LONG_UNIT m;"), std::string("TIME_UNIT ns;"), std::string("X_MIN 0;"),
        "X_MAX " + side + ";", std::string("Y_MIN 0;"), "Y_MAX " + side + ";",
        std::string("DELTA 1;"), std::string("TIME 0; 100;"), std::string("FREQ 0.01;")}) {
    param.ParseLine(line, error);
  }
  param.Validate(error);
  CKorVXH_BlockList list;
  list.AddBlockLine("BLOCK 1;\nRECT_STAT 1+0.5*sin(0.01*x)*cos(0.02*y)+r*0.001; 0; " +
                        std::to_string(kSide) + "; 0; " + std::to_string(kSide) + ";\n",
                    error, &param);
  list.SetLinkPosition(1, 0, 0, error);
  if (error.IsError() || param.GetNX() != kSide) {
    state.SkipWithError(error.GetText().c_str());
    return;
  }
  kor::core::NodeMedium<kor::core::XModeTraits> medium;
  std::atomic<int> running{1};
  for (auto _ : state) {
    state.PauseTiming();
    medium.Allocate(kSide, kSide);
    state.ResumeTiming();
    kor::core::BlockBuildContext<kor::core::XModeTraits> build;
    build.param = &param;
    build.medium = &medium;
    build.running = &running;
    build.epsFill.threads = threads;  // 0: from the processors
    kor::core::StepBlocks blocks;
    kor::core::BuildStepBlock(list.FindBlock(1), build, blocks, error);
    if (error.IsError()) state.SkipWithError(error.GetText().c_str());
  }
  const double nodes = static_cast<double>(kSide) * kSide;
  state.counters["threads"] = EpsThreadCount(threads);
  state.counters["nodes_per_s"] =
      benchmark::Counter(nodes * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["bytes_per_node"] = sizeof(double);
}

BENCHMARK(FillExpression)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
