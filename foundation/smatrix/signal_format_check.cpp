#include "foundation/smatrix/signal_format_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/smatrix/signal_file_text.h"
#include "platform/c_locale.h"
#include "platform/printf_conversion.h"

namespace kor::signal_file {

namespace {

// Significant digits of the default time format "%15.7g": a time column
// prints k · dT at least this exactly, or the steps of a long run run
// together and the extracted S-matrix is wrong.
constexpr int kDefaultTimeDigits = 7;

// Times k · dT of runs on coarse and fine grids (the shipped line's dT among
// them) up to a million steps, where neighbouring steps differ in the
// seventh digit.
std::vector<double> TimeValues() {
  std::vector<double> times = {0};
  for (double dT : {2.358654e-15, 1.179327e-12, 3.3356409e-11, 2.358654e-9})
    for (int k : {1, 7, 999, 1000, 1001, 1002, 65537, 999999, 1000000}) times.push_back(k * dT);
  return times;
}

// Amplitudes small and large of both signs, on both sides of where %g
// changes between fixed and exponent form for `digits` significant digits:
// 1e-4 and 10^digits.
std::vector<double> AmplitudeValues(int digits) {
  std::vector<double> amplitudes = {0};
  for (double magnitude :
       {1e-4, 7.403152e-05, 3.2e-07, 0.8136, 0.9987709, 3.25e5, 1.5e+07, std::pow(10.0, digits)}) {
    amplitudes.push_back(magnitude);
    amplitudes.push_back(-magnitude);
  }
  return amplitudes;
}

bool IsIntegerColumn(Column column) {
  return column == Column::kStepNumber || column == Column::kBlockNumber;
}

std::vector<double> RepresentativeValues(Column column, int digits) {
  switch (column) {
    case Column::kStepNumber:
      return {0, 7, 1234567};
    case Column::kTime:
      return TimeValues();
    case Column::kBlockNumber:
      return {1, 12, 305};
    case Column::kIncident:
    case Column::kOutgoing:
    case Column::kField:
      break;
  }
  return AmplitudeValues(digits);
}

// The digits that conversion prints: behind the point for f, significant
// ones for e and g.
int PrintedDigits(const platform::PrintfConversion& conversion) {
  const int precision = conversion.hasPrecision ? conversion.precision : 6;
  switch (conversion.letter) {
    case 'g':
    case 'G':
      return std::max(precision, 1);
    case 'e':
    case 'E':
      return precision + 1;
  }
  return precision;
}

bool IsFixedPoint(const platform::PrintfConversion& conversion) {
  return conversion.letter == 'f' || conversion.letter == 'F';
}

// Half a unit of the last of `significant` digits of a number of the
// magnitude given.
double HalfUnitOfSignificantDigit(double magnitude, int significant) {
  if (magnitude == 0) return 0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(magnitude)) - significant + 1);
}

// How far the word read back may lie from value.
double AllowedError(Column column, const platform::PrintfConversion& conversion, double value,
                    double back) {
  if (IsIntegerColumn(column)) return 0;
  if (column == Column::kTime)
    return HalfUnitOfSignificantDigit(std::fabs(value), kDefaultTimeDigits);
  if (IsFixedPoint(conversion)) return 0.5 * std::pow(10.0, -PrintedDigits(conversion));
  return HalfUnitOfSignificantDigit(std::max(std::fabs(value), std::fabs(back)),
                                    PrintedDigits(conversion));
}

std::string Print(const char* format, double value, bool integer) {
  char text[512];  // the longest format prints at most 99 characters and 10^99 with 99 decimals
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (integer)
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
  return text;
}

bool IsControlCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// The text with its control characters and bytes 0x80-0xFF written as C
// escapes, so that a message about it stays on its line and says what the
// bytes are whatever the reader's character set (a byte that is no whole
// UTF-8 character would show as a replacement sign, or not at all).
std::string Visible(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (!IsControlCharacter(c) && static_cast<unsigned char>(c) < 0x80) {
      shown += c;
      continue;
    }
    switch (c) {
      case '\n':
        shown += "\\n";
        break;
      case '\r':
        shown += "\\r";
        break;
      case '\t':
        shown += "\\t";
        break;
      default:
        shown += platform::FormatC("\\x%02x", static_cast<unsigned char>(c));
    }
  }
  return shown;
}

std::string Refusal(Column column, const std::string& format, const std::string& why) {
  return platform::FormatC("The format \"%s\" of \"%s\" is refused: %s", Visible(format).c_str(),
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
      return "Scattering - double";
    case Column::kField:
      break;
  }
  return "Field";
}

std::string FormatReadBackProblem(Column column, const std::string& format) {
  // A line feed or CR in a value starts a new line, a TAB before the step
  // number a line that is no data line (they begin with a blank): the
  // readers would take the file apart otherwise than it was written.
  if (std::any_of(format.begin(), format.end(), IsControlCharacter))
    return Refusal(column, format, "it holds a control character");
  const bool integer = IsIntegerColumn(column);
  const std::vector<platform::PrintfConversion> conversions =
      platform::ScanPrintfConversions(format);
  if (conversions.size() != 1) return Refusal(column, format, "it has not one conversion");
  const platform::PrintfConversion& conversion = conversions.front();
  // printf with an argument of another type than the conversion takes is undefined.
  if (integer ? !platform::IsIntegerConversion(conversion)
              : !platform::IsRealConversion(conversion))
    return Refusal(column, format, "its conversion does not print this column's numbers");
  platform::ScopedCLocale cLocale;
  for (double value : RepresentativeValues(column, PrintedDigits(conversion))) {
    const std::string printed = Print(format.c_str(), value, integer);
    const std::string shown =
        platform::FormatC("%.10g printed as \"%s\"", value, Visible(printed).c_str());
    if (CountFields(printed.c_str()) != 1)
      return Refusal(column, format, shown + " is not one word");
    double back = 0;
    size_t consumed = 0;
    if (!ReadWholeWord(printed.c_str(), back, consumed) ||
        (integer && !IsIntegerWord(printed.c_str())))
      return Refusal(column, format, shown + ": the word holds more than the number");
    const double allowed = AllowedError(column, conversion, value, back) * (1 + 1e-9);
    if (std::fabs(back - value) > allowed || (value != 0 && back == 0))
      return Refusal(column, format, shown + platform::FormatC(" is read back as %.10g", back));
  }
  return {};
}

}  // namespace kor::signal_file
