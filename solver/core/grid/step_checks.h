#pragma once
// The checks of a step's discretisation before any grid array exists, in
// their order: number of time steps, dT, DELTA, at least ten cells across
// the box in X and Y, cell counts within 32 bits, nX and nY above 1 and
// nX*nY within 2^60. Each value goes to status pane 1 as it is checked;
// the first failure sets its text (section "#PARM") and ends the checks.

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/step_parameters.h"

namespace kor::core {

class CalculationHost;

// Returns true when the step may be prepared; otherwise error holds the
// reason. Does nothing (false) when error is already set.
bool CheckStepDiscretisation(const StepParameters& p, CalculationHost& messages,
                             CKorLibError& error);

}  // namespace kor::core
