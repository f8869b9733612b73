// Which formats of a signal-file column the reader reads back. Each refused
// case names the representative value that fails, worked out by hand: the
// text printf makes of it and what the reader makes of that text.

#include "foundation/smatrix/signal_format_check.h"

#include <gtest/gtest.h>

namespace {

using kor::signal_file::Column;
using kor::signal_file::FormatReadBackProblem;

struct ReadBackCase {
  Column column;
  const char* format;
  const char* problem;  // the end of the refusal; null: accepted
};

TEST(SignalFormatCheck, Table) {
  const ReadBackCase cases[] = {
      // The defaults and the valid formats of the output-format tests.
      {Column::kStepNumber, "%9d", nullptr},
      {Column::kStepNumber, "%d", nullptr},
      {Column::kStepNumber, "%05d", nullptr},
      {Column::kStepNumber, "%-+ #0d", nullptr},
      {Column::kStepNumber, "%u", nullptr},
      {Column::kStepNumber, "%i", nullptr},
      {Column::kStepNumber, "%99.99d", nullptr},
      {Column::kStepNumber, "%7d", nullptr},
      {Column::kTime, "%15.7g", nullptr},
      {Column::kTime, "%le", nullptr},
      {Column::kTime, "%+#E", nullptr},
      {Column::kTime, "%G", nullptr},
      {Column::kTime, "%12.34f", nullptr},  // 1 ps is the 12th of 34 decimals
      {Column::kTime, "%10.3e", nullptr},
      {Column::kBlockNumber, "%4d", nullptr},
      {Column::kBlockNumber, "%3d", nullptr},
      {Column::kBlockNumber, "%2d", nullptr},
      {Column::kIncident, "%15.7g", nullptr},
      {Column::kIncident, "%lf", nullptr},  // 1e-4 is 0.000100, -0.9987709 is -0.998771
      {Column::kIncident, "%12.10f", nullptr},
      {Column::kIncident, "%15.3e", nullptr},  // -0.9987709 is -9.988e-01: 3e-5 off, 5e-5 allowed
      {Column::kIncident, "%F", nullptr},
      {Column::kOutgoing, "%15.9g", nullptr},
      {Column::kOutgoing, "%e", nullptr},
      {Column::kOutgoing, "%5.1e", nullptr},  // 0.8136 is 8.1e-01: 0.0036 off, 0.005 allowed
      {Column::kOutgoing, "%.1e", nullptr},   // 3.25e5 is 3.2e+05: 5000 off, 5000 allowed
      // Refused.
      {Column::kIncident, "%15.7ge5", "0.0001 printed as \"         0.0001e5\" is read back as 10"},
      {Column::kStepNumber, "nT=%X", "0 printed as \"nT=0\": the word holds more than the number"},
      {Column::kTime, "dT=%f", "0 printed as \"dT=0.000000\": the word holds more than the number"},
      {Column::kTime, "%f", "1e-12 printed as \"0.000000\" is read back as 0"},
      {Column::kTime, "%12.10f", "1e-12 printed as \"0.0000000000\" is read back as 0"},
      {Column::kStepNumber, "%x",
       "1234567 printed as \"12d687\": the word holds more than the number"},
      {Column::kBlockNumber, "%o", "12 printed as \"14\" is read back as 14"},
      {Column::kBlockNumber, "%2d;", "1 printed as \" 1;\": the word holds more than the number"},
      {Column::kTime, "x = %12.5e m", "0 printed as \"x =  0.00000e+00 m\" is not one word"},
      {Column::kStepNumber, "%d %%", "0 printed as \"0 %\" is not one word"},
      {Column::kIncident, "%.2f", "0.0001 printed as \"0.00\" is read back as 0"},
      {Column::kOutgoing, "%8.f", "0.0001 printed as \"       0\" is read back as 0"},
  };
  for (const ReadBackCase& c : cases) {
    const std::string problem = FormatReadBackProblem(c.column, c.format);
    if (!c.problem) {
      EXPECT_EQ(problem, "") << c.format;
      continue;
    }
    const std::string expected = std::string("The format \"") + c.format + "\" of \"" +
                                 kor::signal_file::ColumnName(c.column) +
                                 "\" is refused: " + c.problem;
    EXPECT_EQ(problem, expected);
  }
}

}  // namespace
