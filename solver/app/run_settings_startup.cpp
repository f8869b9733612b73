/*
 * Builds a document's RunSettings in one pass: the GPU choices from the command line and the
 * environment, the batch flags, a copy of the current output formats and melodies, and the engine
 * switches read from environment variables. CopyOutputFormatsAndMelodies is also public, so it can
 * refresh an existing record with the values the dialogs have set since start-up.
 */
#include "solver/app/run_settings_startup.h"

#include <cstdlib>

#include "foundation/services/solver_services.h"
#include "platform/opencl_devices.h"
#include "solver/core/card/gpu_switches.h"
#include "solver/core/host/environment_switches.h"

using namespace kor;
using namespace kor::core;

namespace kor::app {

kor::core::RunSettings RunSettingsAtStartUp(const CommandLine& line) {
  kor::core::RunSettings settings;
  settings.gpu.cpuSwitch = line.cpuSwitch;
  // KOR_GPU above 0 chooses its card and wins over a GPU switch.
  settings.gpu.requestedCard = IsGpuRequested() ? GetGpuCardIndex() : line.gpuCard;
  // Read-only use of the environment; the process sets no variable after start-up.
  settings.gpu.minNodes = kor::core::GpuMinNodesFromText(std::getenv("KOR_GPU_MIN_NODES"));
  settings.gpu.deviceType = platform::ClDeviceTypeFromEnvironment();

  settings.autoRun = line.autoRun;
  settings.closeAlways = line.closeAlways;
  settings.viewerSync = line.viewerSync;
  settings.timeReport = line.timeReport;

  // The record takes a copy at this moment; later dialog changes reach it only through another
  // call to CopyOutputFormatsAndMelodies.
  CopyOutputFormatsAndMelodies(settings);

  // The engine's switches, read here once: the calculation reads the record.
  settings.epsFill.fast = EpsFastFromText(std::getenv("KOR_EPS_FAST"));
  settings.epsFill.threads = EpsThreadsFromText(std::getenv("KOR_EPS_THREADS"));
  settings.epsFill.smallThreshold = EpsSmallThresholdFromText(std::getenv("KOR_EPS_SMALL"));
  settings.autoPatternExport = IsAutoPatternExportRequested(std::getenv("KOR_AUTO_DN"));
  settings.forceBorder = ForceBorderFromText(std::getenv("KOR_FORCE_BORDER"));
  return settings;
}

void CopyOutputFormatsAndMelodies(kor::core::RunSettings& settings) {
  settings.signalFormats.stepNumber = GetFormatnT();
  settings.signalFormats.time = GetFormatdT();
  settings.signalFormats.blockNumber = GetFormatnB();
  settings.signalFormats.incident = GetFormatdInp();
  settings.signalFormats.outgoing = GetFormatdOut();
  // The field format is kept apart from the five signal-file formats.
  settings.fieldFormat = GetFormatdOutField();

  // Record 0 fills the step melody and record 1 fills the final melody.
  settings.stepMelody = GetMelodyRecord(0);
  settings.finalMelody = GetMelodyRecord(1);
}

}  // namespace kor::app
