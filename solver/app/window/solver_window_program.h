#pragma once
// The solver as a window program: the MDI main window with the task
// documents, their views and commands. Used without a batch switch, and
// with one when a display exists (the run then starts in the first view
// and, when it ends, closes the window as the batch flags say).

#include "platform/program_restart.h"
#include "solver/app/command_line.h"
#include "solver/app/solver_startup.h"
#include "solver/core/grid/mode_identity.h"

namespace kor::app {

// The whole program; returns the exit code (the last run's result code).
// The application object gets the program's name and line's toolkit
// options (and no other word of argv). When the toolkit
// cannot open the display the start-up's check found, a batch start goes
// on without the window in the program started again through restart
// (kWindowNotShownMark), and a window start ends with one line and exit
// code 1.
int RunSolverWindow(const kor::core::ModeIdentity& identity, const CommandLine& line,
                    const CalculationFactory& makeCalculation,
                    const platform::ProgramRestart& restart);

}  // namespace kor::app
