// Loading the samples of a window of a signal file. Lines are read whole,
// whatever their length; data lines begin with a blank and hold the step
// number, the time and per port the block number, Up and Uo. Every number
// is a whole word: a word that holds more (columns written without a blank
// between them) is an error, never two columns.

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "foundation/smatrix/ksmatrix.h"
#include "foundation/smatrix/signal_file_text.h"
#include "platform/c_locale.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"
#include "platform/text_lines.h"

namespace kor {

namespace {

// Its length without the terminating null (sizeof - 1) is both the prefix compared with a line and
// the offset where the frequency number begins.
constexpr char kFrequencyTag[] = "#KOR_GROTS_Freq ";

using signal_file::CountFields;
using signal_file::IsIntegerWord;
using signal_file::ReadWholeWord;
using signal_file::SkipBlanks;
using signal_file::SkipWord;

// Closes the file when a pass leaves its scope, so every early return still closes it; copying is
// deleted so the handle is closed once.
class SignalFile {
 public:
  explicit SignalFile(std::FILE* file) : file_(file) {}
  ~SignalFile() {
    if (file_) std::fclose(file_);
  }
  SignalFile(const SignalFile&) = delete;
  SignalFile& operator=(const SignalFile&) = delete;
  bool NextLine(std::string& line) { return platform::ReadLine(file_, line); }

 private:
  std::FILE* file_;
};

}  // namespace

// Returns null after setting the error, built from failureFormat with the file name and the
// platform's reason, so callers only test the pointer.
std::FILE* CKorSMatrix::OpenSignalFile(const char* failureFormat) {
  // Never blocking: the signal file may be a FIFO this run still writes.
  bool notRegular = false;
  std::FILE* file = platform::OpenRegularFile(TFileName, &notRegular);
  if (!file) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    SetError(InFile(failureFormat) + ": " + reason);
  }
  return file;
}

void CKorSMatrix::Open(const std::string& signalFile, double windowStart, double windowEnd) {
  if (errorFlag) return;
  Clear();
  TFileName = signalFile;
  Tmin = windowStart;
  Tmax = windowEnd;
  Load();
}

// Three passes, in this order: count the window's points, count the ports from the first data
// line, then allocate and fill; allocation needs both counts.
void CKorSMatrix::Load() {
  if (errorFlag) return;
  if (Tmin >= Tmax) return SetError("Tmax <= Tmin");
  if (TFileName.empty()) return SetError("TFileName is NULL");
  nPoint = CountPoints();
  if (errorFlag) return;
  if (nPoint <= 5) {
    return SetError(platform::FormatC("nPoint is %d ( <=5 ) ( Tmin=%lg; Tmax=%lg ) in file {%s}",
                                      nPoint, Tmin, Tmax, TFileName.c_str()));
  }
  nInput = CountInputs();
  if (errorFlag) return;
  AllocSignalArrays();
  ReadSignals();
}

// A rest that does not scan as a number leaves FREQ as it was; with several tag lines the last
// readable one wins.
void CKorSMatrix::ReadFrequencyLine(const std::string& line) {
  double frequency;
  if (platform::SscanfC(line.c_str() + sizeof kFrequencyTag - 1, "%lg", &frequency) == 1)
    FREQ = frequency;
}

int CKorSMatrix::CountPoints() {
  if (errorFlag) return 0;
  std::FILE* opened = OpenSignalFile("Can't open file {%s}");
  if (!opened) return 0;
  SignalFile file(opened);
  int points = 0;
  bool sampled = false;
  double lastTime = 0, step = 0;
  std::string line;
  while (file.NextLine(line)) {
    if (line.compare(0, sizeof kFrequencyTag - 1, kFrequencyTag) == 0) {
      ReadFrequencyLine(line);
    } else if (IsDataLine(line)) {
      const double t = ReadTime(line);
      if (errorFlag) return 0;
      // Points count only inside the closed window and stop at INT_MAX, while lastTime and step
      // follow every data line, so lastTime ends as the file's last time.
      if (t >= Tmin && t <= Tmax && points < INT_MAX) ++points;
      // step is the gap between the last two data lines, e.g. times 1.0 and 1.5 give 0.5; with one
      // data line it stays 0.
      if (sampled) step = t - lastTime;
      lastTime = t;
      sampled = true;
    }
  }
  if (sampled) CheckSignalCoversWindow(lastTime, step);
  return points;
}

void CKorSMatrix::CheckSignalCoversWindow(double lastTime, double step) {
  // One step of slack: a window taken from the plotted times may end a
  // rounding above the last sample.
  if (!wholeWindowRequired || lastTime + std::max(step, 0.0) >= Tmax) return;
  SetError(platform::FormatC(
      "The signal ends at t=%lg, before the end of the window Tmax=%lg, in file {%s}", lastTime,
      Tmax, TFileName.c_str()));
}

int CKorSMatrix::CountInputs() {
  if (errorFlag) return 0;
  std::FILE* opened = OpenSignalFile("Can't open file {%s}");
  if (!opened) return 0;
  SignalFile file(opened);
  std::string line;
  while (file.NextLine(line)) {
    if (!IsDataLine(line)) continue;
    const int fields = CountFields(line.c_str());
    // Two leading columns then three per port: 8 fields give 2 ports, and 7 fields give 1 port
    // with remainder 2, which the next test refuses; only the first data line is counted.
    const int inputs = (fields - 2) / 3;
    if (inputs < 1) {
      SetError(platform::FormatC("Number of Input is %d ( < 1 ) in file {%s}", inputs,
                                 TFileName.c_str()));
      return 0;
    }
    if ((fields - 2) % 3 != 0) {
      SetError(platform::FormatC(
          "Number of columns is %d (not 2 and 3 per input: columns without a blank between "
          "them?) in file {%s}",
          fields, TFileName.c_str()));
      return 0;
    }
    return inputs;
  }
  // Reached only when the file has no data line; reported like a window holding 0 points.
  SetError(platform::FormatC("nPoint is %d ( <=5 ) ( Tmin=%lg; Tmax=%lg ) in file {%s}", 0, Tmin,
                             Tmax, TFileName.c_str()));
  return 0;
}

void CKorSMatrix::AllocSignalArrays() {
  if (errorFlag) return;
  if (nPoint < 1) return SetError(InFile("Init error nPoint < 1 in file {%s}"));
  if (nInput < 1) return SetError(InFile("Init error nInput < 1 in file {%s}"));
  // Up and Uo per port per point, multiplied in long long so the product cannot overflow before
  // the INT_MAX test.
  const long long values = static_cast<long long>(nPoint) * nInput * 2;
  if (values > INT_MAX) return SetError(InFile("nPoint*nInput is very large in file {%s}"));
  try {
    pdTsignal.assign(static_cast<size_t>(values), 0.0);
  } catch (const std::bad_alloc&) {
    return SetError(InFile("Memory allocation error for T-SignalArray in file {%s}"));
  }
  try {
    pdTime.assign(static_cast<size_t>(nPoint), 0.0);
  } catch (const std::bad_alloc&) {
    // Drops the first array too, so a failure never leaves one array filled and the other empty.
    pdTsignal = {};
    return SetError(InFile("Memory allocation error for TimeArray in file {%s}"));
  }
}

double CKorSMatrix::ReadTime(const std::string& line) {
  if (errorFlag) return -1;
  double step = 0;
  double t = 0;
  size_t stepLength = 0;
  size_t timeLength = 0;
  const char* text = line.c_str();
  // The step number is a whole integer word: a time run into it is no step.
  const bool stepRead = ReadWholeWord(text, step, stepLength) && IsIntegerWord(text);
  if (!stepRead || !ReadWholeWord(text + stepLength, t, timeLength)) {
    SetError(InFile("Can't read time in file {%s}"));
    return -1;
  }
  return t;
}

// Returns the length to advance even on failure; a rest of only blanks is no error and leaves the
// zero from allocation.
size_t CKorSMatrix::ReadValue(size_t cursor, const char* text) {
  double value = 0;
  size_t consumed = 0;
  if (ReadWholeWord(text, value, consumed))
    pdTsignal[cursor] = value;
  else if (consumed > SkipBlanks(text))  // a word, but not one number
    SetError(InFile("Can't read signal value in file {%s}"));
  return consumed;
}

void CKorSMatrix::ReadSignalLine(size_t cursor, const std::string& line) {
  const char* text = line.c_str();
  for (int field = 0; field < 2; ++field) {
    text += SkipBlanks(text);
    text += SkipWord(text);
  }
  // cursor enters at point·nInput·2 and each port takes Up then Uo, e.g. point 3 with 2 ports
  // fills indices 12 to 15.
  for (int input = 0; input < nInput; ++input) {
    text += SkipBlanks(text);
    text += SkipWord(text);  // block number
    text += ReadValue(cursor++, text);
    text += ReadValue(cursor++, text);
  }
}

void CKorSMatrix::ReadSignals() {
  if (errorFlag) return;
  if (pdTsignal.empty()) return SetError(InFile("Init error pdTsignal == NULL in file {%s}"));
  if (pdTime.empty()) return SetError(InFile("Init error pdTime == NULL in file {%s}"));
  std::FILE* opened = OpenSignalFile("Error when open file {%s}");
  if (!opened) return;
  SignalFile file(opened);
  std::string line;
  int point = 0;
  // Stops at nPoint stored samples, so the arrays sized in the first pass are never overrun if the
  // file grew since; fewer are reported as a read error.
  while (point < nPoint && file.NextLine(line)) {
    if (!IsDataLine(line)) continue;
    const double t = ReadTime(line);
    if (errorFlag) return;
    if (t < Tmin || t > Tmax) continue;
    pdTime[static_cast<size_t>(point)] = t;
    ReadSignalLine(static_cast<size_t>(point) * static_cast<size_t>(nInput) * 2, line);
    if (errorFlag) return;
    ++point;
  }
  if (point < nPoint) SetError(InFile("Error when read file {%s}"));
}

}  // namespace kor
