/*
 * Checks user-chosen grid-label formats before printf sees them. ValidateAxisFormat falls back to
 * the default format unless the string is short and holds one real conversion whose width and
 * precision fit. AxisFormatFieldsFit only checks the field sizes of every conversion.
 */
#include "plot_framework/plot/axis_format.h"

#include <vector>

#include "platform/printf_conversion.h"
#include "plot_framework/plot/plot_state.h"

namespace kor {

namespace {
constexpr size_t kFormatLimit = 65;

bool Fits(const platform::PrintfConversion& conversion) {
  return conversion.width <= kLargestLabelField && conversion.precision <= kLargestLabelField;
}
}  // namespace

std::string ValidateAxisFormat(const std::string& format) {
  // Strings of 65 characters or more are refused before any scan.
  if (format.size() >= kFormatLimit) return kDefaultAxisFormat;
  const std::vector<platform::PrintfConversion> conversions =
      platform::ScanPrintfConversions(format);
  // Two conversions, such as "%g %g", fail the count and give the default.
  const bool usable = conversions.size() == 1 && platform::IsRealConversion(conversions.front()) &&
                      Fits(conversions.front());
  return usable ? format : kDefaultAxisFormat;
}

bool AxisFormatFieldsFit(const std::string& format) {
  for (const platform::PrintfConversion& conversion : platform::ScanPrintfConversions(format))
    if (!Fits(conversion)) return false;
  return true;
}

}  // namespace kor
