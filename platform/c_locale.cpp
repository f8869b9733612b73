/*
 * Gives number conversions the C locale in two ways. The strtod family uses strtod_l with one C
 * locale object shared by the whole process. The printf and scanf family wrap the call in
 * ScopedCLocale, which switches only the calling thread's locale with uselocale and restores the
 * previous one on destruction. Other threads keep the user's locale meanwhile.
 */
#include "platform/c_locale.h"

#include <locale.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

locale_t CLocale() {
  // Created once, never freed: it must outlive every thread that uses it.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c_locale;
}

}  // namespace

ScopedCLocale::ScopedCLocale() : previous_(uselocale(CLocale())) {}

ScopedCLocale::~ScopedCLocale() {
  uselocale(static_cast<locale_t>(previous_));
}

double AtofC(const char* text) {
  return strtod_l(text, nullptr, CLocale());
}

double StrtodC(const char* text, char** end) {
  return strtod_l(text, end, CLocale());
}

bool IsZeroNumberText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Empty or all-blank text is no number, so it is not zero.
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(" \t");
  const std::string number = text.substr(first, last - first + 1);
  char* end = nullptr;
  const double value = StrtodC(number.c_str(), &end);
  // End must reach the terminator: " 0 1" trims to "0 1", strtod stops at the space, and the
  // result is false.
  return end && *end == '\0' && value == 0.0;
}

int VsnprintfC(char* buffer, size_t size, const char* format, va_list args) {
  ScopedCLocale c_locale;
  return std::vsnprintf(buffer, size, format, args);
}

int SnprintfC(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = VsnprintfC(buffer, size, format, args);
  va_end(args);
  return n;
}

std::string VformatC(const char* format, va_list args) {
  ScopedCLocale c_locale;
  va_list copy;
  // vsnprintf consumes a va_list, so the first pass uses a copy and args stays intact for the
  // second pass on long output.
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  // A 300-character result does not fit in 256: n is 300, the string gets 301 bytes for the
  // terminator, and resize then drops that byte.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VformatC(format, args);
  va_end(args);
  return out;
}

int FprintfC(std::FILE* file, const char* format, ...) {
  ScopedCLocale c_locale;
  va_list args;
  va_start(args, format);
  int n = std::vfprintf(file, format, args);
  va_end(args);
  return n;
}

int SscanfC(const char* text, const char* format, ...) {
  ScopedCLocale c_locale;
  va_list args;
  va_start(args, format);
  int n = std::vsscanf(text, format, args);
  va_end(args);
  return n;
}

}  // namespace platform
