#pragma once
// PlatformError: the exception of this system's own layers, carrying a text
// for the user. Where a calculation catches exceptions it reports this one
// with its text ("not enough memory" when the text is empty), other standard
// exceptions with what(), and anything else without a text.

#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace platform
