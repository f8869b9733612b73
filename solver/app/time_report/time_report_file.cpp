#include "solver/app/time_report/time_report_file.h"

#include <cstdio>

namespace kor::app {

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

std::string WriteTimeReportFile(kor::core::CalcTimeLog& log, const ReportInputs& inputs) {
  const TimeLogSnapshot snapshot = TakeTimeLogSnapshot(log, inputs.nowTicks);
  if (snapshot.projectPath.empty()) return {};
  const std::string name = GetTimeReportFileName(snapshot.projectPath, snapshot.kernelName);
  return WriteTextFile(name, BuildTimeReport(snapshot, inputs)) ? name : std::string();
}

}  // namespace kor::app
