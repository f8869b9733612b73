#include "foundation/smatrix/signal_format_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/smatrix/signal_file_text.h"
#include "platform/c_locale.h"

namespace kor::signal_file {

namespace {

// What a column holds: counts of time steps, times in seconds (a time step
// of 1 ps and times of a long run), port block numbers, amplitudes small and
// large of both signs.
const std::vector<double>& RepresentativeValues(Column column) {
  static const std::vector<double> steps = {0, 7, 1234567};
  static const std::vector<double> times = {0, 1e-12, 3.5e-11, 2e-8};
  static const std::vector<double> blocks = {1, 12, 305};
  static const std::vector<double> amplitudes = {0,          1e-4,   -1e-4,  0.8136,
                                                 -0.9987709, 3.25e5, -3.25e5};
  switch (column) {
    case Column::kStepNumber:
      return steps;
    case Column::kTime:
      return times;
    case Column::kBlockNumber:
      return blocks;
    case Column::kIncident:
    case Column::kOutgoing:
      break;
  }
  return amplitudes;
}

bool IsIntegerColumn(Column column) {
  return column == Column::kStepNumber || column == Column::kBlockNumber;
}

// The conversion of a checked format: its precision (-1: none given) and letter.
struct Conversion {
  int precision = -1;
  char letter = 0;
};

Conversion FindConversion(const char* format) {
  Conversion conversion;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr(" #+-0", *p)) ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      conversion.precision = 0;
      for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        conversion.precision = conversion.precision * 10 + (*p - '0');
    }
    if (*p == 'l') ++p;
    conversion.letter = *p;
    return conversion;
  }
  return conversion;
}

// Half a unit of the last digit that conversion prints for a number of the
// magnitude of value.
double HalfUnitOfLastDigit(const Conversion& conversion, double magnitude) {
  const int precision = conversion.precision < 0 ? 6 : conversion.precision;
  const char letter =
      static_cast<char>(std::tolower(static_cast<unsigned char>(conversion.letter)));
  if (letter == 'f') return 0.5 * std::pow(10.0, -precision);
  if (magnitude == 0) return 0;
  const double exponent = std::floor(std::log10(magnitude));
  const int significant = letter == 'g' ? (precision == 0 ? 1 : precision) : precision + 1;
  return 0.5 * std::pow(10.0, exponent - significant + 1);
}

std::string Print(const char* format, double value, bool integer) {
  char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (integer)
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
  return text;
}

std::string Refusal(Column column, const std::string& format, const std::string& why) {
  return platform::FormatC("The format \"%s\" of \"%s\" is refused: %s", format.c_str(),
                           ColumnName(column), why.c_str());
}

}  // namespace

const char* ColumnName(Column column) {
  switch (column) {
    case Column::kStepNumber:
      return "Time discret - int";
    case Column::kTime:
      return "Current time - double";
    case Column::kBlockNumber:
      return "Block - int";
    case Column::kIncident:
      return "Falling - double";
    case Column::kOutgoing:
      break;
  }
  return "Scattering - double";
}

std::string FormatReadBackProblem(Column column, const std::string& format) {
  const bool integer = IsIntegerColumn(column);
  const Conversion conversion = FindConversion(format.c_str());
  platform::ScopedCLocale cLocale;
  for (double value : RepresentativeValues(column)) {
    const std::string printed = Print(format.c_str(), value, integer);
    const std::string shown = platform::FormatC("%.10g printed as \"%s\"", value, printed.c_str());
    if (CountFields(printed.c_str()) != 1)
      return Refusal(column, format, shown + " is not one word");
    double back = 0;
    size_t consumed = 0;
    if (!ReadWholeWord(printed.c_str(), back, consumed) ||
        (integer && !IsIntegerWord(printed.c_str())))
      return Refusal(column, format, shown + ": the word holds more than the number");
    const double magnitude = std::max(std::fabs(value), std::fabs(back));
    const double allowed = integer ? 0 : HalfUnitOfLastDigit(conversion, magnitude) * (1 + 1e-9);
    if (std::fabs(back - value) > allowed || (value != 0 && back == 0))
      return Refusal(column, format, shown + platform::FormatC(" is read back as %.10g", back));
  }
  return {};
}

}  // namespace kor::signal_file
