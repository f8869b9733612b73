#pragma once
// The report file of a Run with "Time": beside the task file, named by
// GetTimeReportFileName, overwritten by every Run.

#include <string>

#include "solver/app/time_report/time_report.h"

namespace kor::app {

// Writes the report of log to its file. Returns the file name, or an empty
// text when the log names no task or the file cannot be written (the Run
// goes on without a message).
std::string WriteTimeReportFile(kor::core::CalcTimeLog& log, const ReportInputs& inputs);

// Writes text to path as it is (CR LF kept); false when that fails.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace kor::app
