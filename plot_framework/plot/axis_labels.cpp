/*
 * Prints one axis's grid labels with a validated format. When two neighbours print alike, it
 * retries with one more digit of precision at a time, up to kLargestLabelField. It returns the
 * first set whose neighbours all differ, or else the first print. WithLabelPrecision rewrites the
 * precision of the first real conversion it finds.
 */
#include "plot_framework/plot/axis_labels.h"

#include <cctype>
#include <cstring>

#include "platform/c_locale.h"
#include "platform/printf_conversion.h"
#include "plot_framework/plot/axis_format.h"
#include "plot_framework/plot/grid_labels.h"

namespace kor {

namespace {
// What printf takes for a real conversion without a precision.
constexpr int kDefaultPrecision = 6;

// Gives count + 1 labels, one per grid line k = 0..count; count 4 gives five.
std::vector<std::string> Printed(const std::string& format, double low, double high, int count) {
  std::vector<std::string> labels;
  for (int k = 0; k <= count; ++k)
    labels.push_back(platform::FormatC(format.c_str(), GridLabelValue(low, high, k, count)));
  return labels;
}

bool NeighboursDiffer(const std::vector<std::string>& labels) {
  for (size_t k = 1; k < labels.size(); ++k)
    if (labels[k] == labels[k - 1]) return false;
  return true;
}
}  // namespace

std::string WithLabelPrecision(const std::string& format, int precision) {
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // "%%" prints a percent sign, so both characters are skipped.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    size_t end = j;
    if (end < format.size() && format[end] == '.') {
      ++end;
      while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end]))) ++end;
    }
    // Flags and width are kept and any old precision is dropped: "%4.3lg" with 5 gives "%4.5lg".
    return format.substr(0, j) + "." + std::to_string(precision) + format.substr(end);
  }
  return format;
}

std::vector<std::string> AxisLabels(const std::string& format, double low, double high, int count) {
  const std::string usable = ValidateAxisFormat(format);
  std::vector<std::string> labels = Printed(usable, low, high, count);
  if (NeighboursDiffer(labels)) return labels;
  const std::vector<platform::PrintfConversion> conversions =
      platform::ScanPrintfConversions(usable);
  if (conversions.size() != 1) return labels;
  const int given =
      conversions.front().hasPrecision ? conversions.front().precision : kDefaultPrecision;
  // Starts one digit past the given precision, or past printf's 6 when none is given. It stops at
  // kLargestLabelField, the same limit ValidateAxisFormat enforces.
  for (int precision = given + 1; precision <= kLargestLabelField; ++precision) {
    std::vector<std::string> finer =
        Printed(WithLabelPrecision(usable, precision), low, high, count);
    if (NeighboursDiffer(finer)) return finer;
  }
  return labels;
}

}  // namespace kor
