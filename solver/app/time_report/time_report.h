#pragma once
// The calculation-time report: plain text over a snapshot of a
// calculation's timing log (where the steps spent their time, phase by
// phase), written after a Run with "Time" and shown by the "Calculation
// time" dialog. Lines end with CR LF, as in the report files of the other
// platform. Everything that is not in the log (the clock, the build date,
// the machine) comes in ReportInputs, so the text is reproducible.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/computer_info.h"
#include "solver/core/grid/calc_time_log.h"

namespace kor::app {

// The log's fields as one consistent copy, taken under its lock.
struct TimeLogSnapshot {
  int64_t timerFrequency = kor::core::kTicksPerSecond;
  int64_t preprocessingTicks = 0;
  int64_t runWallTicks = 0;
  bool runInProgress = false;
  bool runAll = false;
  double userSeconds = -1;
  double kernelSeconds = -1;
  kor::core::LocalTime runStartTime;
  std::string projectPath;
  std::string kernelName;
  // The finished steps, then the current one while it runs (or when none
  // finished yet).
  std::vector<kor::core::StepTiming> steps;
};

// Copies the log under its lock. While a Run is in progress its wall time
// is taken up to nowTicks. A current record without a step number is no
// step.
TimeLogSnapshot TakeTimeLogSnapshot(kor::core::CalcTimeLog& log, int64_t nowTicks);

// What the report says besides the log.
struct ReportInputs {
  int64_t nowTicks = 0;      // the log's counter now
  kor::core::LocalTime now;  // "Report created"
  std::string buildDate;     // e.g. "Oct 29 2026"
  platform::ComputerInfo computer;
  std::optional<double> peakMemoryBytes;  // none: the line is left out
};

// The clock, the build date and the machine as they are now.
ReportInputs CurrentReportInputs();

// Seconds of a step, summed by report group.
struct StepSums {
  double preprocessor = 0;     // A = A1 + A2 + A3
  double preparation = 0;      // B = B1 + B2 + B3 + B4 + B6 + B7
  double timeLoop = 0;         // C = the loop's total
  double pureCalculation = 0;  // C1 + C2 + C3 - C4 (C1 includes C4)
  double diskWrite = 0;        // B1 + B2 + B5 + B7 + C4 + C5
  double postprocessor = 0;    // D = D1 + D2
  double other = 0;            // E = E1
  double stepTotal = 0;        // A + B + C + D + E
};

// True for the X-mode kernel (its name holds "_X"), else H mode.
bool IsXModeKernel(const std::string& kernelName);

// The task path without its extension, then ".timing_", "X_" (X-mode
// kernel) or "H_", and "linux64.txt". The extension's dot counts only
// after the last '/' and not as the first character of the file name.
std::string GetTimeReportFileName(const std::string& taskPath, const std::string& kernelName);

std::string BuildTimeReport(kor::core::CalcTimeLog& log, const ReportInputs& inputs);
std::string BuildTimeReport(const TimeLogSnapshot& log, const ReportInputs& inputs);

// The section of one step, between two separator lines.
std::string FormatStepTiming(const TimeLogSnapshot& log, const kor::core::StepTiming& step,
                             const std::string& separator);

// One phase line; without the percent column when stepTotal is not above 0.
std::string FormatPhaseLine(const std::string& name, double seconds, double stepTotal);

// "h:mm:ss.mmm" of the value rounded to milliseconds, "-" before a
// negative one; hours are not limited to two digits.
std::string FormatDuration(double seconds);

StepSums SumStepPhases(const TimeLogSnapshot& log, const kor::core::StepTiming& step);

// The "Computer", "CPU" and "RAM" lines.
std::string AppendComputerInfo(const platform::ComputerInfo& computer);

// "running", "finished", "stopped by user", "error" or "not run".
const char* StepStateText(int state);

}  // namespace kor::app
