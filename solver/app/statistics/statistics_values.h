#pragma once
// What the statistics dialog shows of a loaded step: copies of the step's
// parameters and topology, and the values derived from them (wavelength,
// grid ratios, nodes, memory estimate, phase accuracy of the scheme). The
// dialog only displays; nothing flows back to the step.

#include <string>

#include "foundation/sections/indan_param.h"
#include "foundation/task/indan_output.h"
#include "foundation/task/indan_topology.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/grid/mode_identity.h"

namespace kor::app {

struct StatisticsValues {
  std::string modelText;
  int navigation = 0;  // -1 previous step, 0 none, +1 next step
  int step = 0;
  double nodes = 0;
  double memoryMb = 0;
  int blocks = 0;
  std::string errorText;
  // Shown in the task's units: length (L), time (T), frequency (F).
  double delta = 0;                               // L
  double t0 = 0;                                  // T: the time step
  double frequency = 0;                           // F
  double wavelength = 0;                          // L
  double timeMin = 0, timeMax = 0;                // T
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // L
  double wavelengthPerDelta = 0;
  double xSizePerWavelength = 0, ySizePerWavelength = 0;  // 3 decimals
  double periodPerT0 = 0;                                 // T / t0
  double timePerT0 = 0;                                   // whole time steps
  double timePerPeriod = 0;                               // whole periods
  std::string accuracyText = "100 %";
};

class StatisticsData {
 public:
  StatisticsData() = default;
  StatisticsData(const StatisticsData&) = delete;
  StatisticsData& operator=(const StatisticsData&) = delete;

  // Copies the step's records; output and log are borrowed and must outlive
  // the data (either may be null).
  void SetStep(int step, const std::string& errorText, const CKorVXH_IndanParam* param,
               const CKorVXH_IndanTopology* topology, const CKorVXH_IndanOutput* output,
               kor::core::CalcTimeLog* log);

  // Fills the model text and the derived values from the copies; the memory
  // estimate is the mode's.
  void ComputeDisplayValues(const kor::core::ModeIdentity& mode);

  StatisticsValues values;
  const CKorVXH_IndanParam& param() const { return param_; }
  const CKorVXH_IndanTopology& topology() const { return topology_; }
  const CKorVXH_IndanOutput* output() const { return output_; }
  kor::core::CalcTimeLog* log() const { return log_; }

 private:
  CKorVXH_IndanParam param_;
  CKorVXH_IndanTopology topology_;
  const CKorVXH_IndanOutput* output_ = nullptr;
  kor::core::CalcTimeLog* log_ = nullptr;
};

// The relative phase error of the scheme at dt * FREQ, in percent with four
// decimals, truncated.
double PhaseAccuracyPercent(double dt, double freq);

// "%lg %" of a value.
std::string AccuracyText(double percent);

}  // namespace kor::app
