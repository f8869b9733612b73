#pragma once
// Texts from result files (unit names, block keywords and materials) are
// eight-bit and pass through the readers unchanged. For the screen they are
// taken as UTF-8 when they are valid UTF-8, else as Latin-1.

#include <string>
#include <string_view>

namespace kor {

bool IsValidUtf8(std::string_view text);

// text as UTF-8 for display.
std::string DisplayTextUtf8(std::string_view text);

}  // namespace kor
