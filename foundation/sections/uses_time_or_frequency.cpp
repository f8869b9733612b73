/*
 * Scans an expression once, passing over numbers so that the 'e' of an exponent is never read as a
 * name, and returns 1 at the first one-letter name t or f that is not followed by "(".
 */
#include "foundation/sections/uses_time_or_frequency.h"

#include <cctype>

namespace kor {

namespace {

bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

int UsesTimeOrFrequency(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p) {
    if (IsNameStart(*p)) {
      const char* start = p;
      while (IsNamePart(*p)) ++p;
      // "t(" is a call, and longer names such as "ft" or "time" do not count.
      if (p - start == 1 && (*start == 't' || *start == 'f') && *p != '(') return 1;
    } else if (IsDigit(*p) || *p == '.') {
      while (IsDigit(*p) || *p == '.') ++p;
      // Only an exponent with a sign is skipped here; in "1e3" the text "e3" is read as a
      // two-letter name, which is not t or f.
      if (*p == 'e' && (p[1] == '+' || p[1] == '-')) {
        p += 2;
        while (IsDigit(*p)) ++p;
      }
    } else {
      ++p;
    }
  }
  return 0;
}

}  // namespace kor
