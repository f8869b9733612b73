#pragma once
// RunSettings: what a calculation is told to do, filled once when its
// document starts from the command line, the settings file and the
// environment, then only read. The calculation never asks the process.

#include <string>
#include <vector>

#include "solver/core/host/eps_fill_settings.h"
#include "solver/core/host/gpu_settings.h"
#include "solver/core/host/signal_file_formats.h"

namespace kor::core {

struct RunSettings {
  // Card choice: command-line switches, "ComputeGPU", KOR_GPU,
  // KOR_GPU_MIN_NODES and the OpenCL device type, already decided.
  GpuSettings gpu;

  // Batch flags of the document's run: "Ar" (autoRun), "Arb" (and
  // closeAlways), "D" (and viewerSync), "Time" (timeReport).
  bool autoRun = false;
  bool closeAlways = false;
  bool viewerSync = false;
  bool timeReport = false;

  // Number formats of the signal file and of the field and topology files
  // ("" writes raw 8-byte doubles).
  SignalFileFormats signalFormats;
  std::string fieldFormat;

  // Melody records: a negative entry sets the note length in ms, a positive
  // one is a note in hertz, 0 ends the melody. Empty plays nothing.
  std::vector<int> stepMelody;
  std::vector<int> finalMelody;

  // How the processor's time loop runs (TimeLoop::SetThreadCount and
  // SetBlockDepth; 0: automatic). Every choice gives the same bits; tests
  // and benches set them.
  int loopThreads = 0;
  int loopBlockDepth = 0;

  // How dielectric blocks fill the medium: KOR_EPS_FAST, KOR_EPS_THREADS,
  // KOR_EPS_SMALL.
  EpsFillSettings epsFill;
  // KOR_AUTO_DN: the mode's directional-pattern files are exported again
  // after each step.
  bool autoPatternExport = false;
  // KOR_FORCE_BORDER: in-memory field integration keeps only the frame
  // around the pattern contour, whatever the grid's size.
  bool forceBorder = false;
};

}  // namespace kor::core
