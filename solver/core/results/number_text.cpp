/*
 * Appends numbers printed with a caller's printf format to a string, either plain or as blank-led
 * columns, and copies text with every line feed stored as CR LF.
 */
#include "solver/core/results/number_text.h"

#include <cstdio>

namespace kor::core {

namespace {

template <typename T>
void AppendFormatted(std::string& out, const char* format, T value) {
  char small[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int n = std::snprintf(small, sizeof small, format, value);
  if (n < 0) return;
  // snprintf returns the length it needed. Text that fits the 128-byte buffer is copied; longer
  // text gets n+1 bytes in out for the terminator and is printed there in place.
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, format, value);
#pragma GCC diagnostic pop
  out.resize(at + static_cast<size_t>(n));
}

template <typename T>
void AppendColumn(std::string& out, const char* format, T value) {
  const size_t at = out.size();
  AppendFormatted(out, format, value);
  // An empty result, or one starting with neither a blank nor a tab, gets a leading blank; for
  // example "%d" with 42 appends " 42".
  if (out.size() == at || (out[at] != ' ' && out[at] != '\t')) out.insert(at, 1, ' ');
}

}  // namespace

void AppendColumnInt(std::string& out, const char* format, int value) {
  AppendColumn(out, format, value);
}

void AppendColumnDouble(std::string& out, const char* format, double value) {
  AppendColumn(out, format, value);
}

void AppendFormattedInt(std::string& out, const char* format, int value) {
  AppendFormatted(out, format, value);
}

void AppendFormattedDouble(std::string& out, const char* format, double value) {
  AppendFormatted(out, format, value);
}

void AppendWithCrLf(std::string& out, const std::string& text) {
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
}

}  // namespace kor::core
