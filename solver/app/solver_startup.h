#pragma once
// Start-up of a solver program without a window: the batch path. Reads the
// switches, applies "ComputeGPU", refuses a batch start without a usable
// task file, runs every step of the task on a worker thread and returns the
// run's result code as the exit code. Before the run it reads the output
// formats and melodies of the settings and looks for the sound device, as
// the view does. SIGINT, SIGTERM and SIGHUP stop the run as the
// Stop command does (result 3, files written so far kept).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "solver/app/command_line.h"
#include "solver/core/calculation/step_calculation.h"
#include "solver/core/grid/mode_identity.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"

namespace kor::app {

inline constexpr const char* kSolverConfigSection = "Solvix_H Config";

// Makes the document's calculation; host and settings are the document's
// and outlive it.
using CalculationFactory = std::function<std::unique_ptr<kor::core::StepCalculation>(
    kor::core::CalculationHost& host, const kor::core::RunSettings& settings)>;

// Ends the process now with the stopped run's code 3 and, in a batch run,
// its RESULT line; when the run has printed its RESULT line already, with
// that line's code and no second line. The files kept for a forced end
// (the preprocessed copy of the task) are removed first.
[[noreturn]] void EndStoppedProcess();

// A run stopped by a signal that has not moved on for the stall limit
// (stop_watch.h): one console line says so, then EndStoppedProcess.
[[noreturn]] void EndUnansweredStop();

// The stored "ComputeGPU" value as the flag for InitGpuEnvironment: a "GPU"
// or "CPU" switch of the command line wins over it.
int ComputeGpuApplies(int storedComputeGpu, const CommandLine& line);

// Hands the process's KOR_GPU value to InitGpuEnvironment. When computeGpu
// switches the card on, the environment gets the new value too, so that
// programs started later see it. Start-up only: setenv is not safe while
// other threads may read the environment.
void StartGpuEnvironment(int computeGpu);

// The batch flags of the process from the command line; a batch run that
// never finishes reports "stopped" (result 3).
void ApplyBatchFlags(const CommandLine& line);

// True when no window can be shown (no display, neither in the environment
// nor by the toolkit's -display option; or the offscreen platform).
bool IsHeadless(const CommandLine& line);

// The batch start's check of the task file: prints "File: %s", or the
// error and the RESULT line of code 1 and returns false (result code 1).
bool CheckBatchTaskFile(const std::string& file);

// The environment mark of a batch start that goes on without the window
// after the toolkit could not open the display: its value is why
// (platform/program_restart.h).
inline constexpr const char* kWindowNotShownMark = "KOR_WINDOW_NOT_SHOWN";

// The line of a window start whose window cannot be shown, on standard
// error.
void SayWindowCannotBeShown(const kor::core::ModeIdentity& identity, const std::string& problem);

// The whole program: a batch switch without a display runs headless
// (RunSolverBatch); otherwise runWindow runs the window program. A display
// that cannot be opened, or does not answer in time
// (platform/window_display.h), counts as none, and a batch run says so in
// one console line first; so does a batch start restarted with
// kWindowNotShownMark. Without a batch switch and without a display it says
// so and returns 1. A termination signal during the display check ends a
// batch start as a stopped run (RESULT 3, exit code 3) and a window start
// with exit code 0. Returns the exit code.
int RunSolverProgram(const kor::core::ModeIdentity& identity, const CommandLine& line,
                     const CalculationFactory& makeCalculation,
                     const std::function<int()>& runWindow);

// The whole program in batch mode; returns the exit code.
// identity names the program's settings file. notShown, when not empty, is
// why the display could not be opened: the first console line says it.
int RunSolverBatch(const kor::core::ModeIdentity& identity, const CommandLine& line,
                   const CalculationFactory& makeCalculation, const std::string& notShown = {});

}  // namespace kor::app
