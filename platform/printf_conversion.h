#pragma once
// The one reading of the printf formats a user can type (the output formats
// of the solvers, the grid-label formats of the viewers): where each
// conversion is and what it asks for. Each caller then says which
// conversions it takes; all of them see a format the same way.

#include <string_view>
#include <vector>

namespace platform {

// One conversion: '%' [-+ #0]* digits* ('.' digits*)? 'l'? letter.
struct PrintfConversion {
  int widthDigits = 0;
  int width = 0;  // held at kLargestPrintfCount
  bool hasPrecision = false;
  int precisionDigits = 0;
  int precision = 0;  // held at kLargestPrintfCount; 0 for a '.' without digits
  bool longModifier = false;
  char letter = '\0';  // whatever follows; '\0' when the text ends first
};

// Width and precision are held here so that no digit string overflows.
inline constexpr int kLargestPrintfCount = 1000000;

// The conversions of format in order ("%%" is a plain percent sign). A
// conversion ends behind its letter, whatever that is.
std::vector<PrintfConversion> ScanPrintfConversions(std::string_view format);

// d, i or u without a length letter: what an int argument may be printed with.
// x, X and o are not among them: the readers of the files read decimals.
bool IsIntegerConversion(const PrintfConversion& conversion);

// e, E, f, F, g or G, with or without 'l': what a double may be printed with.
bool IsRealConversion(const PrintfConversion& conversion);

}  // namespace platform
