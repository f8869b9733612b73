#include "plot_framework/plot/axis_format.h"

#include <cctype>
#include <cstring>

#include "plot_framework/plot/plot_state.h"

namespace kor {

namespace {
constexpr size_t kFormatLimit = 65;

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads one conversion starting behind its '%'; the position after it, or
// npos when it is not a floating-point conversion.
size_t ReadConversion(const std::string& f, size_t i) {
  while (i < f.size() && std::strchr("-+ #0", f[i])) ++i;
  while (i < f.size() && IsDigit(f[i])) ++i;
  if (i < f.size() && f[i] == '.') {
    ++i;
    while (i < f.size() && IsDigit(f[i])) ++i;
  }
  if (i < f.size() && f[i] == 'l') ++i;
  if (i < f.size() && std::strchr("eEfgG", f[i])) return i + 1;
  return std::string::npos;
}
}  // namespace

std::string ValidateAxisFormat(const std::string& format) {
  if (format.size() >= kFormatLimit) return kDefaultAxisFormat;
  int conversions = 0;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    const size_t end = ReadConversion(format, i + 1);
    if (end == std::string::npos || ++conversions > 1) return kDefaultAxisFormat;
    i = end;
  }
  return conversions == 1 ? format : kDefaultAxisFormat;
}

}  // namespace kor
