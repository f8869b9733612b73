// kor_vxx: the X-mode solver program.

#include "solver/app/command_line.h"
#include "solver/app/solver_startup.h"
#include "solver/app/window/solver_window_program.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/grid/mode_identity.h"

int main(int argc, char** argv) {
  // The parsed line is captured by reference in the window function, which RunSolverProgram calls
  // while line is still alive.
  const kor::app::CommandLine line = kor::app::ParseCommandLine(argc, argv);
  return kor::app::RunSolverProgram(
      kor::core::kXModeIdentity, line, kor::core::MakeXModeCalculation, [&] {
        // The window path gets the same identity, line and calculation maker, plus the raw argc
        // and argv.
        return kor::app::RunSolverWindow(kor::core::kXModeIdentity, line,
                                         kor::core::MakeXModeCalculation, argc, argv);
      });
}
