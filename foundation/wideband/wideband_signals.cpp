// The samples of a wideband signal file, the time window and the choice
// between the transient and the steady mode.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "foundation/smatrix/signal_file_text.h"
#include "foundation/wideband/wideband.h"
#include "platform/c_locale.h"
#include "platform/memory.h"

namespace kor {

namespace {

constexpr int kMinSamples = 8;

// Reads one number like "%lg" at cursor; false when there is none.
bool ReadNumber(const char*& cursor, double& value) {
  char* end = nullptr;
  value = platform::StrtodC(cursor, &end);
  if (end == cursor) return false;
  cursor = end;
  return true;
}

// The port count that a data line announces: (fields - 2) / 3 for at least
// 5 fields that leave whole port triples, else 0.
int PortCountOfLine(const std::string& line) {
  const int fields = signal_file::CountFields(line.c_str());
  if (fields < 5 || (fields - 2) % 3 != 0) return 0;
  return (fields - 2) / 3;
}

}  // namespace

void CKorWideband::ReadSignals() {
  if (errorFlag) return;
  // First pass: the port count comes from the first data line that holds
  // whole port triples; it and every data line after it are samples.
  long long counted = 0;
  long long firstSampleLine = -1;  // ordinal of that line among the data lines
  {
    signal_file::LineReader reader(signalFileName);
    if (!reader.IsOpen()) return SetError("Wideband: can not open signal file");
    std::string line;
    long long dataLine = 0;
    while (reader.NextLine(line)) {
      if (!signal_file::IsDataLine(line)) continue;
      if (firstSampleLine < 0) {
        const int ports = PortCountOfLine(line);
        if (ports > 0) {
          portCount = ports;
          firstSampleLine = dataLine;
        }
      }
      if (firstSampleLine >= 0) ++counted;
      ++dataLine;
    }
  }
  if (counted < kMinSamples || portCount < 1)
    return SetError("Wideband: not enough data in the signal file");

  const unsigned long long values =
      static_cast<unsigned long long>(counted) * static_cast<unsigned long long>(portCount);
  const unsigned long long bytes =
      values * 2 * sizeof(double) + static_cast<unsigned long long>(counted) * sizeof(double);
  if (counted > INT_MAX || values > (1ULL << 40) || bytes > platform::AvailableMemoryBytes())
    return SetError("Wideband: not enough memory for the signals");
  try {
    times.assign(static_cast<size_t>(counted), 0.0);
    incident.assign(static_cast<size_t>(values), 0.0);
    reflected.assign(static_cast<size_t>(values), 0.0);
  } catch (const std::bad_alloc&) {
    times = {};
    incident = {};
    reflected = {};
    return SetError("Wideband: not enough memory for the signals");
  }

  // Second pass: from the same first line, each data line that begins with
  // the step number and the time is a sample; a port whose three values
  // cannot be read has 0 for both of its samples.
  signal_file::LineReader reader(signalFileName);
  if (!reader.IsOpen()) return SetError("Wideband: can not open signal file");
  std::string line;
  std::vector<const char*> fieldStarts;
  long long dataLine = 0;
  size_t read = 0;
  const size_t ports = static_cast<size_t>(portCount);
  while (read < static_cast<size_t>(counted) && reader.NextLine(line)) {
    if (!signal_file::IsDataLine(line)) continue;
    if (dataLine++ < firstSampleLine) continue;
    const char* cursor = line.c_str();
    double step, t;
    if (!ReadNumber(cursor, step) || !ReadNumber(cursor, t)) continue;
    times[read] = t;
    fieldStarts.clear();
    for (const char* text = line.c_str();;) {
      text += signal_file::SkipBlanks(text);
      if (!*text) break;
      fieldStarts.push_back(text);
      text += signal_file::SkipWord(text);
    }
    for (size_t j = 0; j < ports; ++j) {
      double block = 0, up = 0, uo = 0;
      const size_t field = 2 + 3 * j;
      if (field < fieldStarts.size()) {
        const char* values = fieldStarts[field];
        if (!ReadNumber(values, block) || !ReadNumber(values, up) || !ReadNumber(values, uo))
          up = uo = 0;
      }
      incident[j + ports * read] = up;
      reflected[j + ports * read] = uo;
    }
    ++read;
  }
  sampleCount = static_cast<int>(read);
  if (sampleCount < kMinSamples) return SetError("Wideband: not enough data in the signal file");
}

void CKorWideband::CheckWindow() {
  if (errorFlag) return;
  bool cutsStart = false;
  if (Tmin < Tmax) {
    const auto onlyPoints = [&](int kept) {
      SetError(
          platform::FormatC("Wideband: only %d points of the .t in the window Tmin=%lg; Tmax=%lg s",
                            kept, Tmin, Tmax));
    };
    if (sampleCount < 1) return onlyPoints(0);
    cutsStart = Tmin > times[0];
    const size_t ports = static_cast<size_t>(portCount);
    size_t kept = 0;
    for (size_t i = 0; i < static_cast<size_t>(sampleCount); ++i) {
      if (!(times[i] >= Tmin && times[i] <= Tmax)) continue;
      if (kept != i) {
        times[kept] = times[i];
        std::copy_n(&incident[ports * i], ports, &incident[ports * kept]);
        std::copy_n(&reflected[ports * i], ports, &reflected[ports * kept]);
      }
      ++kept;
    }
    sampleCount = static_cast<int>(kept);
    times.resize(kept);
    incident.resize(kept * ports);
    reflected.resize(kept * ports);
    if (sampleCount < kMinSamples) return onlyPoints(sampleCount);
  }

  DetectPersistentResponse();
  if (steadyFlag) return;

  // How strong the response is at the ends of the window compared with its
  // peak: a record cut while the wave still runs distorts the spectrum.
  const size_t n = static_cast<size_t>(sampleCount);
  const size_t ports = static_cast<size_t>(portCount);
  const size_t m = std::max<size_t>(1, n / 20);
  double peak = 0, end = 0, begin = 0;
  for (size_t i = 0; i < n; ++i) {
    double level = 0;
    for (size_t j = 0; j < ports; ++j)
      level = std::max(
          {level, std::fabs(incident[j + ports * i]), std::fabs(reflected[j + ports * i])});
    peak = std::max(peak, level);
    if (i >= n - m) end = std::max(end, level);
    if (i < m) begin = std::max(begin, level);
  }
  if (peak > 0 && end > 0.01 * peak) {
    warningText = platform::FormatC(
        "Wideband: the response has not died away by the end of the window (t = %lg s): %.1f%% of "
        "its peak - the "
        "spectrum is distorted; make TIME (or Tmax of SMATRIX) longer",
        times[n - 1], 100 * end / peak);
  }
  if (cutsStart && peak > 0 && begin > 0.01 * peak) {
    AddWarning(
        platform::FormatC("Wideband: the window starts while the pulse is running (t = %lg s): "
                          "%.1f%% of its peak - the spectrum is "
                          "distorted; make Tmin of SMATRIX smaller",
                          times[0], 100 * begin / peak));
  }
}

void CKorWideband::DetectPersistentResponse() {
  if (errorFlag) return;
  const size_t n = static_cast<size_t>(sampleCount);
  const size_t ports = static_cast<size_t>(portCount);
  const size_t lastQuarter = (3 * n) / 4;
  double peak = 0, late = 0;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < ports; ++j) {
      const double level = std::fabs(incident[j + ports * i]);
      peak = std::max(peak, level);
      if (i > lastQuarter) late = std::max(late, level);
    }
  }
  steadyFlag = peak > 0 && late > 0.01 * peak;
}

}  // namespace kor
