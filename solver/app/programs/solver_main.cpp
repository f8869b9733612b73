// kor_vxx and kor_vxh: one main, built once per solver mode (KOR_H_MODE
// chooses the H-mode's identity and calculation at build time).

#include "platform/termination_signal_set.h"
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

int main(int argc, char** argv) {
  // Until the run's own handling takes them, SIGTERM, SIGINT and SIGHUP
  // wait: a stop never ends the process without its RESULT line.
  platform::BlockTerminationSignals();
  const kor::app::CommandLine line = kor::app::ParseCommandLine(argc, argv);
  return kor::app::RunSolverProgram(kIdentity, line, kMakeCalculation, [&] {
    return kor::app::RunSolverWindow(kIdentity, line, kMakeCalculation, argc, argv);
  });
}
