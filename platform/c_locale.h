#pragma once
// Number conversions that ignore the user's locale: files always carry
// C-locale numbers ('.' as the decimal point), whatever LC_NUMERIC says.

#include <cstdarg>
#include <string>

namespace platform {

// The C library's atof, read in the C locale (leading blanks skipped, the
// longest valid prefix converted, 0 when there is none).
double AtofC(const char* text);

// strtod in the C locale; end receives the first unconverted character.
double StrtodC(const char* text, char** end);

// True when text, without leading and trailing blanks and tabs, is one
// number equal to zero ("0", " 0.0 ", "-0e3").
bool IsZeroNumberText(const std::string& text);

// snprintf / vsnprintf in the C locale. Same return value as snprintf.
int SnprintfC(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int VsnprintfC(char* buffer, size_t size, const char* format, va_list args);

// printf-style formatting into a std::string, in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VformatC(const char* format, va_list args);

// fprintf in the C locale; returns what fprintf returns.
int FprintfC(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// sscanf in the C locale.
int SscanfC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// Makes the calling thread use the C locale for everything while it lives.
class ScopedCLocale {
 public:
  ScopedCLocale();
  ~ScopedCLocale();
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  void* previous_;
};

}  // namespace platform
