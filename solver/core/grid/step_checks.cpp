/*
 * Validates a step's discretisation numbers one after another, echoing each value to status pane 1
 * just before its check, so the pane shows how far the checks got. The first failing check writes
 * its text into the error and returns false, and later checks and echoes are skipped. A call made
 * with an error already set returns false at once, so it can be chained after earlier set-up
 * steps.
 */
#include "solver/core/grid/step_checks.h"

#include <climits>
#include <cstdint>

#include "platform/c_locale.h"
#include "solver/core/host/calculation_host.h"

namespace kor::core {

namespace {
constexpr const char* kSection = "#PARM";
// The loop runs whole turns of up to four steps of time past nTmax; the
// step counter must not overflow on the way.
constexpr int kLargestStepCount = INT_MAX - 3;

// Stores the text and returns false, so each check fails in a single return.
bool Fail(CKorLibError& error, const std::string& text) {
  error.SetErrorString(text);
  return false;
}
}  // namespace

bool CheckStepDiscretisation(const StepParameters& p, CalculationHost& messages,
                             CKorLibError& error) {
  using platform::FormatC;
  if (error.IsError()) return false;
  messages.StatusPane1(FormatC("nTmax %d", p.nTmax));
  if (p.nTmax <= 0 || p.nTmax > kLargestStepCount)
    return Fail(error,
                FormatC("Error : very long time interval ( Tmax-Tmin ) in %s section", kSection));
  messages.StatusPane1(FormatC("dTcurrent %lg", p.tStart));
  messages.StatusPane1(FormatC("dT %lg", p.dT));
  if (p.dT <= 0) return Fail(error, FormatC("Error : time discret dT(%lg) <= 0 ", p.dT));
  messages.StatusPane1(FormatC("dDelta %lg", p.dDelta));
  if (p.dDelta <= 0)
    return Fail(error, FormatC("Error : space discret dDelta(%lg) <= 0 ", p.dDelta));
  messages.StatusPane1(FormatC("X:(%lg)-(%lg); Y:(%lg)-(%lg)", p.xMin, p.xMax, p.yMin, p.yMax));
  // Equality passes: with dDelta 0.5 a 5 m box is exactly ten cells (10 * 0.5 = 5) and is
  // accepted, while a width just under 5 fails.
  if (10 * p.dDelta > p.xMax - p.xMin)
    return Fail(error, FormatC("Error : space discret dDelta(%lg) > (X_max-X_min)/10 - the box "
                               "must be at least 10 cells across in X ",
                               p.dDelta));
  if (10 * p.dDelta > p.yMax - p.yMin)
    return Fail(error, FormatC("Error : space discret dDelta(%lg) > (Y_max-Y_min)/10 - the box "
                               "must be at least 10 cells across in Y ",
                               p.dDelta));
  const std::string xText =
      FormatC("Error : very long X-size ( Xmax-Xmin ) in %s section", kSection);
  const std::string yText =
      FormatC("Error : very long Y-size ( Ymax-Ymin ) in %s section", kSection);
  // The cell count must fit a 32-bit int: a width of 1e7 m over dDelta 0.001 gives 1e10 cells and
  // fails.
  if ((p.xMax - p.xMin) / p.dDelta > 2147483647.0) return Fail(error, xText);
  if ((p.yMax - p.yMin) / p.dDelta > 2147483647.0) return Fail(error, yText);
  messages.StatusPane1(FormatC("nX:(%d); nY:(%d)", p.nX, p.nY));
  if (p.nX <= 1) return Fail(error, xText);
  if (p.nY <= 1) return Fail(error, yText);
  // Multiplied in double so that two large ints cannot overflow: 2e9 * 2e9 = 4e18, which exceeds
  // 2^60 (about 1.15e18).
  const double nodes = static_cast<double>(p.nX) * static_cast<double>(p.nY);
  if (nodes > 1152921504606846976.0)  // 2^60
    return Fail(error, FormatC("Error : very dimension XY-size ( X*Y ) in %s section", kSection));
  messages.StatusPane1(FormatC("nNumNode:(%.0f);", nodes));
  return true;
}

}  // namespace kor::core
