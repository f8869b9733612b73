#pragma once
// Start-up of a solver program without a window: the batch path. Reads the
// switches, applies "ComputeGPU", refuses a batch start without a usable
// task file, runs every step of the task on a worker thread and returns the
// run's result code as the exit code. SIGINT and SIGTERM stop the run as the
// Stop command does (result 3, files written so far kept).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "solver/core/step_calculation.h"

// Names that tell the X-mode and H-mode builds apart.
struct SolverIdentity {
  std::string profileKey;  // settings file key: "Solvixar_X" or "Solvixar_H"
};

inline constexpr const char* kSolverConfigSection = "Solvix_H Config";

using CalculationFactory = std::function<std::unique_ptr<StepCalculation>()>;

// The task file of the command line: the first argument that is no switch.
std::string FindTaskFileArgument(const std::vector<std::string>& args);

// The stored "ComputeGPU" value as the flag for InitGpuEnvironment: a "GPU"
// or "CPU" switch of the command line wins over it.
int ComputeGpuApplies(int storedComputeGpu, const std::vector<std::string>& args);

// True when no window can be shown (no display, or the offscreen platform).
bool IsHeadless();

// The whole program in batch mode; returns the exit code.
int RunSolverBatch(const SolverIdentity& identity, int argc, char** argv,
                   const CalculationFactory& makeCalculation);
