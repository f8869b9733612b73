#include "platform/system_reason.h"

#include <locale.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::string SystemReason(int errorNumber) {
  // One C locale object for the process; strerror_l never reads the
  // thread's or the process's locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale == static_cast<locale_t>(0)) return std::strerror(errorNumber);
  return strerror_l(errorNumber, cLocale);
}

std::string WithSystemReason(const std::string& message, int errorNumber) {
  return message + ": " + SystemReason(errorNumber);
}

std::string OpenFailureReason(bool notRegular, int errorNumber) {
  // A folder is named as the system names it.
  if (notRegular && errorNumber != EISDIR) return "not a regular file";
  return SystemReason(errorNumber);
}

}  // namespace platform
