// kor_vxx: the X-mode solver program.

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/solver_services.h"
#include "solver/app/solver_startup.h"
#include "solver/core/rect_node.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParseBatchSwitches(args);
  if (!IsAutoRun()) {
    std::fputs("kor_vxx: the windowed mode is not available in this build; run a task with /Ar <task file>\n",
               stderr);
    return 1;
  }
  return RunSolverBatch({"Solvixar_X"}, argc, argv, [] { return MakeXModeCalculation(); });
}
