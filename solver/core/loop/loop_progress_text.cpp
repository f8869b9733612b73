/*
 * Builds the time loop's status strings with platform::FormatC from step counts, simulated time
 * and elapsed seconds. RoundedTimeInUnits supplies the shown time of ProgressText and StopText,
 * and SecondsPerStep supplies the per-step rate of StopText and EndText.
 */
#include "solver/core/loop/loop_progress_text.h"

#include <cmath>

#include "platform/c_locale.h"

namespace kor::core {

namespace {
// Yields 0 when nT is 0 or negative instead of dividing; e.g. 120 s over 40 steps gives 3.
double SecondsPerStep(long elapsedSeconds, int nT) {
  return nT > 0 ? static_cast<double>(elapsedSeconds) / nT : 0.0;
}
}  // namespace

double RoundedTimeInUnits(double tSeconds, double timeUnitFactor) {
  // For example 0.0123 s with factor 0.001 gives 12.3*100 + 0.5 = 1230.5, truncated to 1230, so
  // 12.30.
  return std::trunc(tSeconds / timeUnitFactor * 100 + 0.5) * 0.01;
}

std::string ElapsedTimeText(int stepNumber, int32_t e) {
  using platform::FormatC;
  if (e <= 60) return FormatC("Run Step %d  ElapsTime: %2d", stepNumber, e);
  // For example e = 125 gives minutes 2 and seconds 5, each padded to width 2 by %2d.
  if (e <= 3600) return FormatC("Run Step %d  ElapsTime: %2d:%2d", stepNumber, e / 60, e % 60);
  return FormatC("Run Step %d  ElapsTime: %2d:%2d:%2d", stepNumber, e / 3600, (e % 3600) / 60,
                 e % 60);
}

std::string ProgressText(int nT, double tSeconds, double factor, const std::string& unit) {
  return platform::FormatC("nT:%d;Time:%lg%s", nT, RoundedTimeInUnits(tSeconds, factor),
                           unit.c_str());
}

std::string StopText(int nT, double tSeconds, double factor, const std::string& unit,
                     long elapsedSeconds) {
  return platform::FormatC("nT:%d(%lg%s);%ld;%lg", nT, RoundedTimeInUnits(tSeconds, factor),
                           unit.c_str(), elapsedSeconds, SecondsPerStep(elapsedSeconds, nT));
}

std::string EndText(int nT, long elapsedSeconds) {
  return platform::FormatC("nT:%d;%ld;%lg", nT, elapsedSeconds, SecondsPerStep(elapsedSeconds, nT));
}

}  // namespace kor::core
