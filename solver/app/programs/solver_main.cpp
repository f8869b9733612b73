// kor_vxx and kor_vxh: one main, built once per solver mode (KOR_H_MODE
// chooses the H-mode's identity and calculation at build time).

#include "platform/program_restart.h"
#include "solver/app/command_line.h"
#include "solver/app/solver_startup.h"
#include "solver/app/window/solver_window_program.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/grid/mode_identity.h"

namespace {
#if KOR_H_MODE
const kor::core::ModeIdentity& kIdentity = kor::core::kHModeIdentity;
constexpr auto kMakeCalculation = kor::core::MakeHModeCalculation;
#else
const kor::core::ModeIdentity& kIdentity = kor::core::kXModeIdentity;
constexpr auto kMakeCalculation = kor::core::MakeXModeCalculation;
#endif
}  // namespace

// SIGTERM, SIGINT and SIGHUP are blocked before main (the program's start
// signals object) and wait until the run's own handling takes them: a stop
// never ends the process without its RESULT line. A write beyond the
// file-size limit takes the write-error path (the step's error, RESULT 2,
// no half-written file kept): SIGXFSZ is ignored from the start too.
int main(int argc, char** argv) {
  // Before anything changes the environment.
  const platform::ProgramRestart restart(argc, argv);
  const kor::app::CommandLine line = kor::app::ParseCommandLine(argc, argv);
  return kor::app::RunSolverProgram(kIdentity, line, kMakeCalculation, [&] {
    return kor::app::RunSolverWindow(kIdentity, line, kMakeCalculation, restart);
  });
}
