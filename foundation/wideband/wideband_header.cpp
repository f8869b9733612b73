// The header of a wideband signal file: the wideband mark, the list of the
// frequencies the port signals carry and one record per port. The header
// ends at the first data line.

#include <cstdlib>

#include "foundation/smatrix/signal_file_text.h"
#include "foundation/wideband/wideband.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr char kWidebandTag[] = "#KOR_GROTS_Wideband ";
constexpr char kSignalFrequencyTag[] = "#KOR_GROTS_SigFreq ";
constexpr char kPortTag[] = "#KOR_GROTS_Port ";

template <size_t N>
const char* AfterTag(const std::string& line, const char (&)[N]) {
  return line.c_str() + (N - 1);
}

// The value of a "#KOR_GROTS_Wideband " line; false when it holds no integer.
bool ReadWidebandValue(const std::string& line, int& value) {
  return platform::SscanfC(AfterTag(line, kWidebandTag), "%d", &value) == 1;
}

}  // namespace

int IsWidebandSignalFile(const std::string& signalFile) {
  signal_file::LineReader reader(signalFile);
  if (!reader.IsOpen()) return 0;
  std::string line;
  while (reader.NextLine(line)) {
    if (signal_file::IsDataLine(line)) break;
    int value;
    if (signal_file::HasTag(line, kWidebandTag) && ReadWidebandValue(line, value) && value != 0)
      return 1;
  }
  return 0;
}

void CKorWideband::ReadHeaderLine(const std::string& line) {
  if (signal_file::HasTag(line, kWidebandTag)) {
    int value;
    if (ReadWidebandValue(line, value)) widebandFlag = value != 0;
  } else if (signal_file::HasTag(line, kSignalFrequencyTag)) {
    // Every such line starts the list anew; only positive frequencies count.
    signalFrequencies.clear();
    const char* cursor = AfterTag(line, kSignalFrequencyTag);
    for (;;) {
      char* end = nullptr;
      const double value = platform::StrtodC(cursor, &end);
      if (end == cursor) break;
      cursor = end;
      if (value > 0 && signalFrequencies.size() < static_cast<size_t>(kWidebandMaxFrequencies))
        signalFrequencies.push_back(value);
    }
  } else if (signal_file::HasTag(line, kPortTag)) {
    // The fifth value (whether the port's signal came from a file) is not
    // used; an optional sixth value marks a MAGNETIC port.
    WidebandPortRecord record;
    int fromFile = 0;
    int magnetic = 0;
    const int read = platform::SscanfC(AfterTag(line, kPortTag), "%d %lg %lg %lg %d %d",
                                       &record.blockNumber, &record.delta, &record.aperture,
                                       &record.referenceFrequency, &fromFile, &magnetic);
    if (read < 5 || portRecords.size() >= static_cast<size_t>(kWidebandMaxPorts)) return;
    record.magnetic = read == 6 && magnetic == 1;
    portRecords.push_back(record);
  }
}

void CKorWideband::ReadHeader() {
  if (errorFlag) return;
  signal_file::LineReader reader(signalFileName);
  if (!reader.IsOpen()) return SetError("Wideband: can not open signal file");
  std::string line;
  while (reader.NextLine(line)) {
    if (signal_file::IsDataLine(line)) break;
    ReadHeaderLine(line);
  }
  referenceWarned.assign(portRecords.size(), false);
  if (!widebandFlag) SetError("Wideband: file is not marked as wideband");
}

}  // namespace kor
