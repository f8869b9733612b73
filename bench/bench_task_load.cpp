// Loading the last step of a task of 100, 200 and 300 steps (preprocessing,
// the count, every earlier step's "#PARM" and the step's sections), and the
// "#FREQ" list of a port signal file with 3 million values turned into the
// SigFreq line of a signal file. Both should grow linearly with their size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/task/indan.h"
#include "solver/core/results/open_file_table.h"
#include "solver/core/results/signal_file_writer.h"

using namespace kor;

namespace {

// Creates the shared scratch folder under the system temporary directory on every call;
// create_directories leaves an existing folder as it is, so both benchmarks can call it again and
// again.
std::filesystem::path Folder() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_task_load";
  std::filesystem::create_directories(dir);
  return dir;
}

// Repeats one fixed step text steps times and ends it with #EOF, so for 3 the text holds three
// identical #STEP to #END_STEP blocks and only the position of the loaded step changes the work.
std::string TaskOfSteps(int steps) {
  const std::string step =
      "#STEP\n#PARM\nTIME_UNIT ns;\nX_MIN 0;\nX_MAX 10;\nY_MIN 0;\nY_MAX 5;\nDELTA 1;\nTIME 0; "
      "1;\nFREQ 10;\n#END_PARM\n#TOPOLOGY\nBLOCK 1;\nINPUT_X ; 0; 5; 0; 1; 1; 0;\nEND_B\n"
      "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\n#END_LINK\n#OUTPUT\nFILE run;\n#END_OUTPUT\n"
      "#END_STEP\n";
  std::string text;
  for (int k = 0; k < steps; ++k) text += step;
  return text + "#EOF\n";
}

void BM_LoadLastStep(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const std::string path = (Folder() / ("steps" + std::to_string(steps) + ".tpl")).string();
  // The file is written once, outside the timed loop; the temporary stream is flushed and closed
  // at the end of this statement, before the first load.
  std::ofstream(path, std::ios::binary) << TaskOfSteps(steps);
  ScopedExpressionContext context;
  for (auto _ : state) {
    // A fresh model is made in each iteration, so nothing from an earlier load is reused, and the
    // loads run in the order the header lists.
    CKorVXH_Indan model;
    model.SetTaskFile(path);
    model.CountSteps();
    model.SetStepNumber(steps);
    model.LoadParmUpToStep();
    model.LoadTopology();
    model.LoadLinkList();
    model.LoadOutput();
    if (model.HasError()) state.SkipWithError(model.GetErrorText().c_str());
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_LoadLastStep)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SignalFrequencyLine(benchmark::State& state) {
  std::string text;
  // Builds the values 1 to 3000000 once, before timing, each preceded by a space.
  for (int k = 1; k <= 3000000; ++k) text += " " + std::to_string(k);
  const std::string signal = (Folder() / "run.t").string();
  const std::string field = (Folder() / "run.ex").string();
  const std::string topology = (Folder() / "run.tt").string();
  const int owner = 0;
  std::vector<core::SignalPortHeader> ports{{1, 0.001, true, text, false}};
  for (auto _ : state) {
    CKorLibError error;
    // The same owner address goes to the create, write and close calls.
    core::CreateSignalFile(signal, field, topology, 1e9, &owner, error);
    core::WriteSignalHeaderPorts(signal, &owner, ports, 0.001, 1e9, 1.0, error);
    core::CloseOutputFile(signal, &owner);
    if (error.IsError()) state.SkipWithError(error.GetText().c_str());
  }
}
BENCHMARK(BM_SignalFrequencyLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
