// kor_vxx: the X-mode solver program.

#include <cstdio>

#include "solver/app/command_line.h"
#include "solver/app/solver_startup.h"
#include "solver/core/calculation/rect_node.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.autoRun) {
    std::fputs(
        "kor_vxx: the windowed mode is not available in this build; run a task with /Ar <task "
        "file>\n",
        stderr);
    return 1;
  }
  return RunSolverBatch({"Solvixar_X"}, line, MakeXModeCalculation);
}
