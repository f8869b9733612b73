/*
 * Writes the report text to disk through an atomic writer. WriteTimeReportFile takes one snapshot,
 * derives the file name and the program-file row from the kernel name, builds the text from that
 * same snapshot, and passes it to WriteTextFile, which opens, writes, then commits or aborts.
 */
#include "solver/app/time_report/time_report_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"

namespace kor::app {

bool WriteTextFile(const std::string& path, const platform::ProgramFile& file,
                   const std::string& text, std::string* reason) {
  platform::AtomicFileWriter writer;
  errno = 0;
  bool ok = writer.Open(path, file);
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), writer.file()) == text.size();
  if (ok) ok = writer.Commit();
  if (!ok) {
    // errno was reset before Open, so a failure that sets none is reported as EIO. The value is
    // saved before Abort, which may change errno.
    const int saved = errno != 0 ? errno : EIO;
    writer.Abort();
    if (reason) *reason = writer.FailureText(saved);
  }
  return ok;
}

std::string WriteTimeReportFile(kor::core::CalcTimeLog& log, const ReportInputs& inputs,
                                std::string* failure) {
  const TimeLogSnapshot snapshot = TakeTimeLogSnapshot(log, inputs.nowTicks);
  // When no task is named, the empty result is returned and *failure is left untouched.
  if (snapshot.projectPath.empty()) return {};
  const std::string name = GetTimeReportFileName(snapshot.projectPath, snapshot.kernelName);
  const platform::ProgramFile& file = IsXModeKernel(snapshot.kernelName)
                                          ? platform::files::kTimeReportX
                                          : platform::files::kTimeReportH;
  std::string reason;
  if (WriteTextFile(name, file, BuildTimeReport(snapshot, inputs), &reason)) return name;
  if (failure) *failure = platform::FormatC("can't write %s: %s", name.c_str(), reason.c_str());
  return {};
}

}  // namespace kor::app
