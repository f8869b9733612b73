/*
 * Scans a printf format left to right, skipping plain text and "%%", and records each conversion's
 * width, precision, 'l' and letter; the two predicates then judge a scanned conversion.
 */
#include "platform/printf_conversion.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the digits at format[i], moving i past them.
void ReadCount(std::string_view format, size_t& i, int& digits, int& value) {
  for (; i < format.size() && IsDigit(format[i]); ++i) {
    ++digits;
    // Clamped at each digit, so "99999999999" stops at kLargestPrintfCount instead of overflowing
    // int, while digits still counts all eleven.
    value = std::min(value * 10 + (format[i] - '0'), kLargestPrintfCount);
  }
}

bool OneOf(char letter, const char* letters) {
  // strchr would match the terminating NUL for '\0', so that letter is excluded first.
  return letter != '\0' && std::strchr(letters, letter) != nullptr;
}

}  // namespace

std::vector<PrintfConversion> ScanPrintfConversions(std::string_view format) {
  std::vector<PrintfConversion> conversions;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    // A '%' that ends the text does not match here and becomes a conversion with letter '\0'.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    PrintfConversion conversion;
    ++i;
    while (i < format.size() && OneOf(format[i], "-+ #0")) ++i;
    ReadCount(format, i, conversion.widthDigits, conversion.width);
    if (i < format.size() && format[i] == '.') {
      conversion.hasPrecision = true;
      ReadCount(format, ++i, conversion.precisionDigits, conversion.precision);
    }
    if (i < format.size() && format[i] == 'l') {
      conversion.longModifier = true;
      ++i;
    }
    // Whatever character comes next ends the conversion, so "%5q" yields letter 'q' for the caller
    // to reject.
    if (i < format.size()) conversion.letter = format[i++];
    conversions.push_back(conversion);
  }
  return conversions;
}

bool IsIntegerConversion(const PrintfConversion& conversion) {
  return !conversion.longModifier && OneOf(conversion.letter, "diu");
}

bool IsRealConversion(const PrintfConversion& conversion) {
  return OneOf(conversion.letter, "eEfFgG");
}

}  // namespace platform
