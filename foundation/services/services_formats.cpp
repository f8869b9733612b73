// The six printf formats of output numbers. The output-format dialog and the
// settings change them while calculation threads write files with them, so
// they are kept behind the value mutex and handed out as copies.

#include <cctype>
#include <cstring>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"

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

// Stores format when valid for its kind, else the fallback.
void Set(std::string OutputFormats::*member, const std::string& format, char kind, int allowEmpty,
         const char* fallback) {
  // A text with an inner NUL would be checked only up to it.
  bool valid = format.find('\0') == std::string::npos &&
               IsValidOutputFormat(format.c_str(), kind, allowEmpty);
  std::string kept = valid ? format : fallback;
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Formats.*member = std::move(kept);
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
  Set(&OutputFormats::nT, format, 'i', 0, kDefaultnT);
}
void SetFormatnB(const std::string& format) {
  Set(&OutputFormats::nB, format, 'i', 0, kDefaultnB);
}
void SetFormatdT(const std::string& format) {
  Set(&OutputFormats::dT, format, 'f', 0, kDefaultReal);
}
void SetFormatdInp(const std::string& format) {
  Set(&OutputFormats::dInp, format, 'f', 0, kDefaultReal);
}
void SetFormatdOut(const std::string& format) {
  Set(&OutputFormats::dOut, format, 'f', 0, kDefaultReal);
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
