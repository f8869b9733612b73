#pragma once
// The system's reason for a failed file operation, as messages append it:
// the C library's text for errno in English (the C locale), whatever
// language the user's locale asks for, so that every program says it alike.

#include <cerrno>
#include <string>

namespace platform {

// The text of errorNumber ("Permission denied"); an unknown number gets
// the C library's "Unknown error N".
std::string SystemReason(int errorNumber);

// message followed by ": " and the reason of errorNumber.
std::string WithSystemReason(const std::string& message, int errorNumber);

// Why OpenRegularFile failed: "not a regular file" for what it refuses
// by kind (notRegular) but a folder, else the reason of errorNumber.
std::string OpenFailureReason(bool notRegular, int errorNumber);

// The reason of a failure that may have left errno unset (a stream whose
// write failed earlier): errorNumber, or EIO when it is 0.
inline int FailedWriteErrno(int errorNumber) {
  return errorNumber != 0 ? errorNumber : EIO;
}

}  // namespace platform
