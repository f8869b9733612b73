#pragma once
// The run settings of a document, filled once at start-up: the card choice
// from the command line, the process's KOR_GPU value (after "ComputeGPU" was
// applied), KOR_GPU_MIN_NODES and KOR_OPENCL_DEVICE_TYPE; the batch flags of
// the command line; the output formats and melodies the user has set; the
// engine's switches KOR_EPS_FAST, KOR_EPS_THREADS, KOR_EPS_SMALL,
// KOR_AUTO_DN and KOR_FORCE_BORDER.

#include "solver/app/command_line.h"
#include "solver/core/host/run_settings.h"

namespace kor::app {

// Requires: InitGpuEnvironment has run (KOR_GPU is final for the process).
kor::core::RunSettings RunSettingsAtStartUp(const CommandLine& line);

// The program's output formats and melodies as set now (their dialogs change
// them while documents are open), into settings.
void CopyOutputFormatsAndMelodies(kor::core::RunSettings& settings);

}  // namespace kor::app
