#pragma once
// StepParameters: the numbers of one calculation step that the grid checks,
// the admittance set-up and the time loop need, as a plain record. The
// calculation object fills it from the step's parameter record and task
// model; nothing here parses or evaluates.

#include <string>

#include "foundation/numbers/truncated_pi.h"

namespace kor::core {

struct StepParameters {
  int stepNumber = 0;   // 1-based step of the task file (progress texts)
  int nTmax = 0;        // number of time steps of the step
  double tStart = 0.0;  // start of the TIME window, seconds
  double dT = 0.0;      // time step, seconds
  double dDelta = 0.0;  // space step DELTA, metres
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;  // grid box, metres
  int nX = 0;                                             // grid columns
  int nY = 0;                                             // grid rows
  double freqHz = 0.0;                                    // FREQ, hertz
  std::string timeUnitName;                               // TIME unit name shown in progress texts
  double timeUnitFactor = 1.0;                            // seconds per TIME unit
};

}  // namespace kor::core
