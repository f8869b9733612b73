// The grid labels of one axis: as the format prints them while neighbours
// differ, else with the fewest more digits that tell every neighbour apart.

#include "plot_framework/plot/axis_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kor;

namespace {

using Labels = std::vector<std::string>;

struct LabelCase {
  const char* name;
  const char* format;
  double low, high;
  Labels labels;  // grid lines 0..10, low to high
};

TEST(AxisLabels, NeighboursAlwaysDifferWithNoMoreDigitsThanNeeded) {
  const LabelCase cases[] = {
      // Labels that differ stay as the format prints them.
      {"tenths",
       "%4.3lg",
       1.0,
       2.0,
       {"   1", " 1.1", " 1.2", " 1.3", " 1.4", " 1.5", " 1.6", " 1.7", " 1.8", " 1.9", "   2"}},
      {"across zero",
       "%4.3lg",
       -1.0,
       1.0,
       {"  -1", "-0.8", "-0.6", "-0.4", "-0.2", "   0", " 0.2", " 0.4", " 0.6", " 0.8", "   1"}},
      {"gigahertz",
       "%4.3lg",
       8.0,
       12.0,
       {"   8", " 8.4", " 8.8", " 9.2", " 9.6", "  10", "10.4", "10.8", "11.2", "11.6", "  12"}},
      {"no precision given",
       "%g",
       0.0,
       5e-7,
       {"0", "5e-08", "1e-07", "1.5e-07", "2e-07", "2.5e-07", "3e-07", "3.5e-07", "4e-07",
        "4.5e-07", "5e-07"}},
      // A zoomed range: one more significant digit.
      {"zoomed",
       "%4.3lg",
       1.25,
       1.3,
       {"1.25", "1.255", "1.26", "1.265", "1.27", "1.275", "1.28", "1.285", "1.29", "1.295",
        " 1.3"}},
      // Two more: 1000.01 and 1000.02 need six.
      {"narrow far from zero",
       "%4.3lg",
       1000.0,
       1000.1,
       {"1000", "1000.01", "1000.02", "1000.03", "1000.04", "1000.05", "1000.06", "1000.07",
        "1000.08", "1000.09", "1000.1"}},
      // Fixed and exponent formats take more decimals.
      {"fixed",
       "%.1f",
       0.0,
       0.1,
       {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09", "0.10"}},
      {"exponent",
       "%.2e",
       1000.0,
       1001.0,
       {"1.0000e+03", "1.0001e+03", "1.0002e+03", "1.0003e+03", "1.0004e+03", "1.0005e+03",
        "1.0006e+03", "1.0007e+03", "1.0008e+03", "1.0009e+03", "1.0010e+03"}},
      // Text around the conversion stays; "%%" is no conversion.
      {"with text",
       "%% %4.2lg V",
       2.0,
       2.1,
       {"%    2 V", "% 2.01 V", "% 2.02 V", "% 2.03 V", "% 2.04 V", "% 2.05 V", "% 2.06 V",
        "% 2.07 V", "% 2.08 V", "% 2.09 V", "%  2.1 V"}},
      // A format the check refuses prints as the default does.
      {"refused format",
       "%d",
       1.25,
       1.3,
       {"1.25", "1.255", "1.26", "1.265", "1.27", "1.275", "1.28", "1.285", "1.29", "1.295",
        " 1.3"}},
  };
  for (const LabelCase& c : cases) {
    EXPECT_EQ(AxisLabels(c.format, c.low, c.high, 10), c.labels) << c.name;
  }
}

TEST(AxisLabels, PrecisionIsSetInTheOneConversion) {
  struct Case {
    const char* format;
    int precision;
    const char* result;
  };
  const Case cases[] = {
      {"%4.3lg", 5, "%4.5lg"},           {"%lg", 7, "%.7lg"},
      {"%%%g%%", 4, "%%%.4g%%"},         {"%-+8.e", 2, "%-+8.2e"},
      {"a%%b%08.3f", 12, "a%%b%08.12f"}, {"%#.0G", 1, "%#.1G"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithLabelPrecision(c.format, c.precision), c.result) << c.format;
}

}  // namespace
