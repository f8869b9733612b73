/*
 * Turns each environment switch's text into its setting; a null text means the variable is unset.
 */
#include "solver/core/host/environment_switches.h"

#include <cstdlib>

#include "platform/c_locale.h"

namespace kor::core {

namespace {

constexpr long kMostEpsThreads = 64;
constexpr double kDefaultEpsSmallThreshold = 1000.0;

bool BeginsWith(const char* text, char c) {
  return text != nullptr && text[0] == c;
}

}  // namespace

bool EpsFastFromText(const char* text) {
  return !BeginsWith(text, '0');
}

int EpsThreadsFromText(const char* text) {
  if (text == nullptr) return 0;
  // strtol skips leading spaces and reads digits up to the first other character (" 5x" gives 5).
  // Out of range it saturates, so a huge number is clamped to 64.
  const long n = std::strtol(text, nullptr, 10);
  if (n <= 0) return 0;
  return static_cast<int>(n > kMostEpsThreads ? kMostEpsThreads : n);
}

double EpsSmallThresholdFromText(const char* text) {
  if (text == nullptr) return kDefaultEpsSmallThreshold;
  // A set but unreadable text gives 0, not the default.
  return platform::StrtodC(text, nullptr);
}

bool IsAutoPatternExportRequested(const char* text) {
  return BeginsWith(text, '1');
}

bool ForceBorderFromText(const char* text) {
  return BeginsWith(text, '1');
}

}  // namespace kor::core
