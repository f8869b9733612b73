// kor_vxh: the H-mode solver program.

#include "solver/app/command_line.h"
#include "solver/app/solver_startup.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/grid/mode_identity.h"

// RunSolverProgram receives only the H-mode identity, the parsed command line and the H-mode
// calculation maker, with no window function.
int main(int argc, char** argv) {
  return kor::app::RunSolverProgram(kor::core::kHModeIdentity,
                                    kor::app::ParseCommandLine(argc, argv),
                                    kor::core::MakeHModeCalculation);
}
