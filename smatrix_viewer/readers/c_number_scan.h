#pragma once
// The two number reads of the text S-matrix exports, as the C library's
// "%d" and "%lg" take them, in the C locale whatever the user's locale is.

#include <optional>
#include <string_view>

namespace kor {

// "%d" at the start of text: blanks skipped, an optional sign, digits.
// Nothing when there are no digits or the number does not fit an int.
// consumed, when given, receives the length read (blanks included).
std::optional<int> ReadIntC(std::string_view text, size_t* consumed = nullptr);

// "%lg" at cursor, which must point into a NUL-terminated text: blanks and
// line ends skipped, the longest number read. On success the cursor moves
// behind the number; otherwise it stays where it was.
bool ReadDoubleC(const char*& cursor, double& value);

// Two "%lg" reads in a row; false when either fails.
bool ReadPairC(const char*& cursor, double& first, double& second);

}  // namespace kor
