#include "solver/core/results/signal_file_writer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/c_locale.h"
#include "platform/program_file_removal.h"
#include "solver/core/results/number_text.h"
#include "solver/core/results/open_file_table.h"

namespace kor::core {

namespace {

constexpr const char* kSignalFileTitle = "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 ";

// Makes a failed write, flush or close of path the step's error: a signal
// file that lost lines must not be taken for a whole one.
void SetWriteError(const std::string& path, CKorLibError& error) {
  if (!error.IsError()) error.SetErrorString(FormatWriteFileError(path, errno != 0 ? errno : EIO));
}

// Writes text (line feeds as CR LF) in one call; a failure becomes the error.
void WriteText(std::FILE* file, const std::string& text, const std::string& path,
               CKorLibError& error) {
  std::string bytes;
  bytes.reserve(text.size() + 16);
  AppendWithCrLf(bytes, text);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) SetWriteError(path, error);
}

// fflush of file; a failure (or an earlier failed write) becomes the error.
void FlushChecked(std::FILE* file, const std::string& path, CKorLibError& error) {
  errno = 0;
  if (std::fflush(file) != 0 || std::ferror(file)) SetWriteError(path, error);
}

// The owner's registered stream of path, or a newly registered one opened
// for appending; null with error set when the open fails.
std::FILE* RegisteredOrAppend(const std::string& path, const void* owner, CKorLibError& error,
                              RetryClock& clock) {
  if (std::FILE* file = FindOutputFile(path, owner)) return file;
  std::string openError;
  std::FILE* file = OpenOutputFile(path, "a", owner, openError, clock);
  if (!file) error.SetErrorString(openError);
  return file;
}

// Appends the numbers of a "#FREQ" text: read one after the other until one
// does not read, each times factor, up to the kMaxSignalFrequencies-th
// positive one (what the wideband extraction takes). False when numbers
// were left over.
bool AppendSignalFrequencies(std::string& line, const std::string& text, double factor) {
  const char* cursor = text.c_str();
  int positive = 0;
  for (;;) {
    char* end = nullptr;
    const double value = platform::StrtodC(cursor, &end);
    if (end == cursor) return true;
    if (positive == kMaxSignalFrequencies) return false;
    cursor = end;
    line += platform::FormatC(" %.10lg", value * factor);
    if (value > 0) ++positive;
  }
}

}  // namespace

void CreateSignalFile(const std::string& signalPath, const std::string& fieldPath,
                      const std::string& topologyPath, double freqHz, const void* owner,
                      CKorLibError& error, RetryClock& clock) {
  if (error.IsError()) return;
  if (signalPath.empty()) {
    error.SetError("Output file name is NULL");
    return;
  }
  if (fieldPath.empty() || topologyPath.empty()) {
    error.SetError("Output field file name is NULL");
    return;
  }
  std::string openError;
  std::FILE* file = OpenOutputFile(signalPath, "w", owner, openError, clock);
  if (!file) {
    error.SetErrorString("Can't open output file for write data. " + openError);
    return;
  }
  // The previous run's frames go: the file a link names, so the link stays
  // and the new file goes where it points, with the old one's mode and
  // owner. A device or FIFO (the new frames go into it) and a folder stay.
  platform::RemoveProgramFile(fieldPath, platform::files::kFieldFrame);
  platform::RemoveProgramFile(topologyPath, platform::files::kTopology);
  std::string head = kSignalFileTitle;
  head += "\n!File name " + signalPath;
  head += platform::FormatC("\n#KOR_GROTS_Freq %lg", freqHz);
  head += "\n#KOR_GROTS_InpNum -2";
  head += "\n!nT\tnBlock\tUp\tUo";
  WriteText(file, head, signalPath, error);
  FlushChecked(file, signalPath, error);
}

bool WriteSignalHeaderPorts(const std::string& signalPath, const void* owner,
                            std::span<const SignalPortHeader> ports, double deltaM, double freqHz,
                            double freqUnitFactor, CKorLibError& error, RetryClock& clock) {
  if (error.IsError() || signalPath.empty() || ports.empty()) return true;
  std::FILE* file = RegisteredOrAppend(signalPath, owner, error, clock);
  if (!file) return true;
  bool allFrequencies = true;
  int fromFile = 0;
  for (const SignalPortHeader& port : ports) fromFile += port.signalFromFile ? 1 : 0;
  std::string lines = platform::FormatC("\n#KOR_GROTS_Wideband %d", fromFile > 0 ? 1 : 0);
  for (const SignalPortHeader& port : ports) {
    if (port.signalFreqText.empty()) continue;
    lines += "\n#KOR_GROTS_SigFreq ";
    allFrequencies = AppendSignalFrequencies(lines, port.signalFreqText, freqUnitFactor);
    break;
  }
  for (const SignalPortHeader& port : ports) {
    lines += platform::FormatC("\n#KOR_GROTS_Port %d %.10lg %.10lg %.10lg %d %d", port.blockNumber,
                               deltaM, port.portWidthM, freqHz, port.signalFromFile ? 1 : 0,
                               port.magneticEnds ? 1 : 0);
  }
  WriteText(file, lines, signalPath, error);
  return allFrequencies;
}

void WriteSignalLineStart(const std::string& signalPath, const void* owner, int stepNumber,
                          double timeS, const SignalFileFormats& formats, CKorLibError& error,
                          RetryClock& clock) {
  if (error.IsError()) return;
  if (signalPath.empty()) {
    error.SetError("Output file name is NULL");
    return;
  }
  std::FILE* file = FindOutputFile(signalPath, owner);
  if (file) {
    FlushChecked(file, signalPath, error);
    if (error.IsError()) return;
  } else {
    file = RegisteredOrAppend(signalPath, owner, error, clock);
    if (!file) return;
  }
  std::string line = "\n";
  {
    platform::ScopedCLocale cLocale;
    AppendColumnInt(line, formats.stepNumber.c_str(), stepNumber);
    AppendColumnDouble(line, formats.time.c_str(), timeS);
  }
  WriteText(file, line, signalPath, error);
}

void WritePortSignal(const std::string& signalPath, const void* owner, int blockNumber,
                     double incident, double outgoing, const SignalFileFormats& formats,
                     CKorLibError& error, int64_t* ticks, RetryClock& clock) {
  const auto start = std::chrono::steady_clock::now();
  std::FILE* file = FindOutputFile(signalPath, owner);
  std::FILE* ownFile = nullptr;
  if (!file) {
    int openErrno = 0;
    platform::WriteRefusal refusal = platform::WriteRefusal::kNone;
    ownFile = OpenFileRetry(signalPath, "a", &openErrno, clock, &refusal);
    if (!ownFile) {
      error.SetErrorString(FormatOpenFileError(signalPath, openErrno, refusal));
      return;
    }
    file = ownFile;
  }
  std::string triple;
  {
    platform::ScopedCLocale cLocale;
    AppendColumnInt(triple, formats.blockNumber.c_str(), blockNumber);
    AppendColumnDouble(triple, formats.incident.c_str(), incident);
    AppendColumnDouble(triple, formats.outgoing.c_str(), outgoing);
  }
  WriteText(file, triple, signalPath, error);
  if (ownFile) {
    errno = 0;
    if (std::fclose(ownFile) != 0) SetWriteError(signalPath, error);
  }
  if (ticks) *ticks += (std::chrono::steady_clock::now() - start).count();
}

}  // namespace kor::core
