#pragma once
// The report file of a Run with "Time": beside the task file, named by
// GetTimeReportFileName, overwritten by every Run.

#include <string>

#include "platform/program_files.h"
#include "solver/app/time_report/time_report.h"

namespace kor::app {

// Writes the report of log to its file. Returns the file name, or an empty
// text when the log names no task or the file cannot be written (*failure,
// may be null, then says why: "can't write <name>: <reason>").
std::string WriteTimeReportFile(kor::core::CalcTimeLog& log, const ReportInputs& inputs,
                                std::string* failure = nullptr);

// Writes text to path as it is (CR LF kept) by the rule of file's row;
// false when that fails, with the system's reason in *reason.
bool WriteTextFile(const std::string& path, const platform::ProgramFile& file,
                   const std::string& text, std::string* reason = nullptr);

}  // namespace kor::app
