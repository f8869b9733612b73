#include "plot_framework/plot/axis_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "plot_framework/plot/plot_state.h"

namespace kor {

namespace {
constexpr size_t kFormatLimit = 65;

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number whose digits start at i, held below overflow; i moves past them.
int ReadCount(const std::string& f, size_t& i) {
  int value = 0;
  for (; i < f.size() && IsDigit(f[i]); ++i)
    value = std::min(value * 10 + (f[i] - '0'), kLargestLabelField + 1);
  return value;
}

struct Conversion {
  size_t end = std::string::npos;  // npos: not a floating-point conversion
  bool fits = true;                // width and precision at most kLargestLabelField
};

// Reads one conversion starting behind its '%'.
Conversion ReadConversion(const std::string& f, size_t i) {
  Conversion conversion;
  while (i < f.size() && std::strchr("-+ #0", f[i])) ++i;
  int largest = ReadCount(f, i);
  if (i < f.size() && f[i] == '.') largest = std::max(largest, ReadCount(f, ++i));
  conversion.fits = largest <= kLargestLabelField;
  if (i < f.size() && f[i] == 'l') ++i;
  if (i < f.size() && std::strchr("eEfgG", f[i])) conversion.end = i + 1;
  return conversion;
}

// Calls visit with each conversion of format ("%%" is text), also one that
// is not a floating-point one, until it returns false.
template <typename Visit>
void ForEachConversion(const std::string& format, Visit visit) {
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    const Conversion conversion = ReadConversion(format, i + 1);
    if (!visit(conversion)) return;
    i = conversion.end == std::string::npos ? i + 1 : conversion.end;
  }
}
}  // namespace

std::string ValidateAxisFormat(const std::string& format) {
  if (format.size() >= kFormatLimit) return kDefaultAxisFormat;
  int conversions = 0;
  bool usable = true;
  ForEachConversion(format, [&](const Conversion& conversion) {
    usable = conversion.end != std::string::npos && conversion.fits && ++conversions == 1;
    return usable;
  });
  return usable && conversions == 1 ? format : kDefaultAxisFormat;
}

bool AxisFormatFieldsFit(const std::string& format) {
  bool fits = true;
  ForEachConversion(format, [&](const Conversion& conversion) {
    fits = conversion.fits;
    return fits;
  });
  return fits;
}

}  // namespace kor
