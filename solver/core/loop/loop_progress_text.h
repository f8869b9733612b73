#pragma once
// The status texts of the time loop, as pure functions of their numbers.

#include <cstdint>
#include <string>

namespace kor::core {

// t in TIME units rounded to 0.01: int(t/factor*100 + 0.5)*0.01.
double RoundedTimeInUnits(double tSeconds, double timeUnitFactor);

// Pane 0 every 100 steps of time: "Run Step %d  ElapsTime: %2d" up to 60 s,
// then minutes and seconds up to 3600 s, then hours, minutes and seconds.
std::string ElapsedTimeText(int stepNumber, int32_t elapsedSeconds);

// Pane 1 every 100 steps of time: "nT:%d;Time:%lg%s".
std::string ProgressText(int nT, double tSeconds, double timeUnitFactor,
                         const std::string& timeUnitName);

// Pane 1 at a stop: "nT:%d(%lg%s);%ld;%lg" with the seconds per step of
// time (0 when no step was done, instead of dividing by zero).
std::string StopText(int nT, double tSeconds, double timeUnitFactor,
                     const std::string& timeUnitName, long elapsedSeconds);

// Pane 1 at the end of the loop: "nT:%d;%ld;%lg" (seconds per step 0 when
// no step was done).
std::string EndText(int nT, long elapsedSeconds);

}  // namespace kor::core
