/*
 * Reads numbers the way C's %d and %lg would in the C locale. ReadIntC parses by hand into a
 * 64-bit value, while ReadDoubleC and ReadPairC move a caller's cursor through NUL-terminated text
 * with the platform's C-locale strtod.
 */
#include "smatrix_viewer/readers/c_number_scan.h"

#include <cstdint>
#include <limits>

#include "platform/c_locale.h"

namespace kor {

namespace {
bool IsCBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

std::optional<int> ReadIntC(std::string_view text, size_t* consumed) {
  size_t k = 0;
  while (k < text.size() && IsCBlank(text[k])) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
  // A sign with no digit behind it, such as "-x", fails, and consumed is not written.
  if (k >= text.size() || !IsDigit(text[k])) return std::nullopt;
  // The negative limit is one larger: with a 32-bit int, "-2147483648" builds 2147483648, which
  // passes and negates to the int minimum.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int>::min())
                                 : std::numeric_limits<int>::max();
  int64_t value = 0;
  for (; k < text.size() && IsDigit(text[k]); ++k) {
    value = value * 10 + (text[k] - '0');
    // Checking after every digit keeps value below ten times the limit, well inside int64.
    if (value > limit) return std::nullopt;
  }
  if (consumed) *consumed = k;
  return static_cast<int>(negative ? -value : value);
}

bool ReadDoubleC(const char*& cursor, double& value) {
  char* end = nullptr;
  const double read = platform::StrtodC(cursor, &end);
  // No characters taken means failure, and both cursor and value stay unchanged.
  if (end == cursor) return false;
  value = read;
  cursor = end;
  return true;
}

bool ReadPairC(const char*& cursor, double& first, double& second) {
  return ReadDoubleC(cursor, first) && ReadDoubleC(cursor, second);
}

}  // namespace kor
