// The six printf formats of output numbers. The output-format dialog and the
// settings change them while calculation threads write files with them, so
// they are kept behind the value mutex and handed out as copies.

#include <cctype>
#include <cstring>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"
#include "foundation/smatrix/signal_format_check.h"

namespace kor {

namespace {

constexpr const char* kDefaultnT = "%9d";
constexpr const char* kDefaultnB = "%4d";
constexpr const char* kDefaultReal = "%15.7g";
constexpr const char* kDefaultdOutField = "";  // raw 8-byte doubles

struct OutputFormats {
  std::string nT = kDefaultnT;
  std::string dT = kDefaultReal;
  std::string nB = kDefaultnB;
  std::string dInp = kDefaultReal;
  std::string dOut = kDefaultReal;
  std::string dOutField = kDefaultdOutField;
};

OutputFormats g_Formats;  // guarded by ValueMutex

std::string Get(std::string OutputFormats::*member) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_Formats.*member;
}

using signal_file::Column;

void Store(std::string OutputFormats::*member, bool valid, const std::string& format,
           const char* fallback) {
  std::string kept = valid ? format : fallback;
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Formats.*member = std::move(kept);
}

bool IsValidText(const std::string& format, char kind, int allowEmpty) {
  // A text with an inner NUL would be checked only up to it.
  return format.find('\0') == std::string::npos &&
         IsValidOutputFormat(format.c_str(), kind, allowEmpty);
}

// Stores format when valid for its kind, else the fallback.
void Set(std::string OutputFormats::*member, const std::string& format, char kind, int allowEmpty,
         const char* fallback) {
  Store(member, IsValidText(format, kind, allowEmpty), format, fallback);
}

// A signal-file column's format is also refused when the reader could not
// read back what it prints.
void SetSignalColumn(std::string OutputFormats::*member, const std::string& format, char kind,
                     Column column, const char* fallback) {
  Store(member,
        IsValidText(format, kind, 0) && signal_file::FormatReadBackProblem(column, format).empty(),
        format, fallback);
}

// Skips up to two digits at p; false when a third digit follows.
bool SkipAtMostTwoDigits(const char*& p) {
  for (int n = 0; std::isdigit(static_cast<unsigned char>(*p)); ++n, ++p)
    if (n == 2) return false;
  return true;
}

}  // namespace

int IsValidOutputFormat(const char* format, char kind, int allowEmpty) {
  if (!format || std::strlen(format) > static_cast<size_t>(kMaxFormatLength)) return 0;
  if (*format == '\0') return allowEmpty ? 1 : 0;
  int conversions = 0;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    ++p;
    while (*p && std::strchr(" #+-0", *p)) ++p;
    if (!SkipAtMostTwoDigits(p)) return 0;
    if (*p == '.') {
      ++p;
      if (!SkipAtMostTwoDigits(p)) return 0;
    }
    if (kind == 'i') {
      if (!*p || !std::strchr("diuxXo", *p)) return 0;
    } else {
      if (*p == 'l') ++p;
      if (!*p || !std::strchr("eEfFgG", *p)) return 0;
    }
    ++p;
    ++conversions;
  }
  return conversions == 1 ? 1 : 0;
}

std::string GetFormatnT() {
  return Get(&OutputFormats::nT);
}
std::string GetFormatdT() {
  return Get(&OutputFormats::dT);
}
std::string GetFormatnB() {
  return Get(&OutputFormats::nB);
}
std::string GetFormatdInp() {
  return Get(&OutputFormats::dInp);
}
std::string GetFormatdOut() {
  return Get(&OutputFormats::dOut);
}
std::string GetFormatdOutField() {
  return Get(&OutputFormats::dOutField);
}

void SetFormatnT(const std::string& format) {
  SetSignalColumn(&OutputFormats::nT, format, 'i', Column::kStepNumber, kDefaultnT);
}
void SetFormatnB(const std::string& format) {
  SetSignalColumn(&OutputFormats::nB, format, 'i', Column::kBlockNumber, kDefaultnB);
}
void SetFormatdT(const std::string& format) {
  SetSignalColumn(&OutputFormats::dT, format, 'f', Column::kTime, kDefaultReal);
}
void SetFormatdInp(const std::string& format) {
  SetSignalColumn(&OutputFormats::dInp, format, 'f', Column::kIncident, kDefaultReal);
}
void SetFormatdOut(const std::string& format) {
  SetSignalColumn(&OutputFormats::dOut, format, 'f', Column::kOutgoing, kDefaultReal);
}
void SetFormatdOutField(const std::string& format) {
  Set(&OutputFormats::dOutField, format, 'f', 1, kDefaultdOutField);
}

void ResetOutputFormats() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Formats = OutputFormats();
}

void services_internal::ResetFormats() {
  ResetOutputFormats();
}

}  // namespace kor
