/*
 * Turns a dialog field's text into a checked value or the message to show. Each reader trims the
 * text and parses all of it. It writes the output value only when it returns an empty text, so a
 * rejected entry leaves the caller's value unchanged.
 */
#include "plot_framework/dialogs/logic/field_checks.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/c_locale.h"

namespace kor {

namespace {
// Strips spaces and tabs only; an all-blank text gives an empty word.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

std::string CheckTextLength(const std::string& text, size_t most) {
  if (text.size() <= most) return {};
  return platform::FormatC("Enter no more than %d characters.", static_cast<int>(most));
}

std::string ReadIntField(const std::string& text, int lowest, int highest, int& value) {
  const std::string range =
      platform::FormatC("Enter an integer between %d and %d.", lowest, highest);
  const std::string word = Trimmed(text);
  if (word.empty()) return range;
  char* end = nullptr;
  // Cleared so that an ERANGE left by an earlier call is not read as this call's result.
  errno = 0;
  const long number = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || number < lowest || number > highest) return range;
  value = static_cast<int>(number);
  return {};
}

std::string ReadDoubleField(const std::string& text, double& value) {
  const std::string word = Trimmed(text);
  char* end = nullptr;
  const double number = platform::StrtodC(word.c_str(), &end);
  // An empty word must be caught here, since its parse stops at once on the terminator and looks
  // complete; infinite and NaN values are refused.
  if (word.empty() || *end != '\0' || !std::isfinite(number)) return "Enter a number.";
  value = number;
  return {};
}

std::string ReadDoubleFieldInRange(const std::string& text, double lowest, double highest,
                                   double& value) {
  double number = 0.0;
  const std::string range = platform::FormatC("Enter a number between %g and %g.", lowest, highest);
  if (!ReadDoubleField(text, number).empty() || number < lowest || number > highest) return range;
  value = number;
  return {};
}

}  // namespace kor
