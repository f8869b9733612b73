// A whole step of a task in each solver mode, as the batch run calculates
// it: preparation, the time loop with a driven port and an absorber, the
// signal file and the S-matrix column. The task is a guide 400 mm x 200 mm
// (DELTA 0.5 mm: 801 x 401 nodes) at 30 GHz over 1272 time steps, ended by
// an absorber. Prints node updates per second of the whole step.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_grid.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/host/run_settings.h"

namespace {

constexpr const char* kTask =
    "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 400;\n"
    "Y_MIN 0;\nY_MAX 200;\nDELTA 0.5;\nTIME 0; 1.5;\nFREQ 30;\n#END_PARM\n#TOPOLOGY\n"
    "BLOCK 1;\nINPUT_X ; 0; 200; 0; 1.5; 1; 0;\nEND_B\nBLOCK 2;\n"
    "RECT_STAT ABSORBER; 300; 401; -1; 201;\nEND_B\n#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\n"
    "T 2; 0; 0;\n#END_LINK\n#OUTPUT\nFILE guide;\nSMATRIX guide; 30; 0.5; 1.5;\n#END_OUTPUT\n"
    "#END_STEP\n#EOF\n";

std::string TaskPath() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_whole_task";
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / "guide.tpl";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs(kTask, file);
  std::fclose(file);
  return path.string();
}

template <class Mode>
void BM_WholeTask(benchmark::State& state) {
  const std::string task = TaskPath();
  kor::core::SilentMessages host;
  kor::core::RunSettings settings;
  settings.autoRun = true;
  double updates = 0;
  for (auto _ : state) {
    kor::core::RectNodeCalculation<Mode> calc(host, settings);
    calc.LoadStep(task, 1);
    calc.Run();
    if (calc.HasError()) {
      state.SkipWithError(calc.GetErrorText().c_str());
      return;
    }
    updates += 801.0 * 401.0 * calc.GetNT();
  }
  state.counters["updates_per_s"] = benchmark::Counter(updates, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WholeTask<kor::core::XModeTraits>)
    ->Name("WholeTaskX")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WholeTask<kor::core::HModeTraits>)
    ->Name("WholeTaskH")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
