// Which formats of a signal-file column or a field file the reader reads
// back. Each refused case names the representative value that fails, worked
// out by hand: the text printf makes of it and what the reader makes of
// that text.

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
      {Column::kTime, "%le", nullptr},  // seven digits, as the default
      {Column::kTime, "%+#E", nullptr},
      {Column::kTime, "%.7g", nullptr},
      {Column::kTime, "%20.12e", nullptr},
      {Column::kTime, "%12.34f", nullptr},  // 2.4 fs keeps 20 of its 34 decimals
      {Column::kBlockNumber, "%4d", nullptr},
      {Column::kBlockNumber, "%3d", nullptr},
      {Column::kBlockNumber, "%2d", nullptr},
      {Column::kIncident, "%15.7g", nullptr},
      {Column::kIncident, "%.9lf", nullptr},  // 3.2e-7 is 0.000000320
      {Column::kIncident, "%12.10f", nullptr},
      {Column::kIncident, "%15.3e", nullptr},  // -0.9987709 is -9.988e-01: 3e-5 off, 5e-5 allowed
      {Column::kIncident, "%.9F", nullptr},
      {Column::kIncident, "%#15.7g", nullptr},
      {Column::kOutgoing, "%15.9g", nullptr},
      {Column::kOutgoing, "%e", nullptr},
      {Column::kOutgoing, "%5.1e", nullptr},  // 0.8136 is 8.1e-01: 0.0036 off, 0.005 allowed
      {Column::kOutgoing, "%.1e", nullptr},   // 3.25e5 is 3.2e+05: 5000 off, 5000 allowed
      {Column::kOutgoing, "%.0g", nullptr},   // one digit: 1.5e7 is 2e+07, 10 is 1e+01
      {Column::kField, "%12.5e", nullptr},
      {Column::kField, "%15.7g", nullptr},
      // Refused.
      {Column::kIncident, "%15.7ge5", "0.0001 printed as \"         0.0001e5\" is read back as 10"},
      {Column::kField, "%15.7ge5", "0.0001 printed as \"         0.0001e5\" is read back as 10"},
      // Below 1e-4 %#g changes to the exponent form and the 0 joins the exponent.
      {Column::kIncident, "%#15.7g0",
       "7.403152e-05 printed as \"   7.403152e-050\" is read back as 7.403152e-50"},
      {Column::kOutgoing, "%g0",
       "7.403152e-05 printed as \"7.40315e-050\" is read back as 7.40315e-50"},
      {Column::kField, "%.2f", "0.0001 printed as \"0.00\" is read back as 0"},
      // Small values written as zero.
      {Column::kIncident, "%lf", "3.2e-07 printed as \"0.000000\" is read back as 0"},
      // Times k dT with fewer than the default's seven digits: neighbouring
      // steps run together (1.179327e-12 s is the shipped line's step).
      {Column::kTime, "%9.2e", "2.358654e-15 printed as \" 2.36e-15\" is read back as 2.36e-15"},
      {Column::kTime, "%.3g", "2.358654e-15 printed as \"2.36e-15\" is read back as 2.36e-15"},
      {Column::kTime, "%.0e", "2.358654e-15 printed as \"2e-15\" is read back as 2e-15"},
      {Column::kTime, "%5.1g", "2.358654e-15 printed as \"2e-15\" is read back as 2e-15"},
      {Column::kTime, "%G", "2.358654e-15 printed as \"2.35865E-15\" is read back as 2.35865e-15"},
      {Column::kTime, "%10.3e", "2.358654e-15 printed as \" 2.359e-15\" is read back as 2.359e-15"},
      {Column::kTime, "%20.17f",
       "2.358654e-15 printed as \" 0.00000000000000236\" is read back as 2.36e-15"},
      {Column::kTime, "dT=%f", "0 printed as \"dT=0.000000\": the word holds more than the number"},
      {Column::kTime, "%f", "2.358654e-15 printed as \"0.000000\" is read back as 0"},
      {Column::kTime, "%12.10f", "2.358654e-15 printed as \"0.0000000000\" is read back as 0"},
      {Column::kStepNumber, "nT=%d", "0 printed as \"nT=0\": the word holds more than the number"},
      // Hexadecimal and octal numbers are not read.
      {Column::kStepNumber, "%x", "its conversion does not print this column's numbers"},
      {Column::kStepNumber, "%X", "its conversion does not print this column's numbers"},
      {Column::kBlockNumber, "%o", "its conversion does not print this column's numbers"},
      {Column::kTime, "%d", "its conversion does not print this column's numbers"},
      {Column::kIncident, "%g%g", "it has not one conversion"},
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

// A line feed or CR in a value splits its data line, a leading TAB makes
// the line no data line (they begin with a blank), the others are taken as
// separators or not at all: every control character is refused, and the
// refusal shows it as a C escape.
TEST(SignalFormatCheck, ControlCharactersAreRefused) {
  const struct {
    Column column;
    const char* format;
    const char* refusal;
  } cases[] = {
      {Column::kOutgoing, "%15.7g\n",
       "The format \"%15.7g\\n\" of \"Scattering - double\" is refused: it holds a control "
       "character"},
      {Column::kStepNumber, "%9d\n",
       "The format \"%9d\\n\" of \"Time discret - int\" is refused: it holds a control "
       "character"},
      {Column::kStepNumber, "\t%9d",
       "The format \"\\t%9d\" of \"Time discret - int\" is refused: it holds a control "
       "character"},
      {Column::kTime, "%15.7g\r\n",
       "The format \"%15.7g\\r\\n\" of \"Current time - double\" is refused: it holds a "
       "control character"},
      {Column::kBlockNumber, "%4d\t",
       "The format \"%4d\\t\" of \"Block - int\" is refused: it holds a control character"},
      {Column::kIncident, "\v%15.7g",
       "The format \"\\x0b%15.7g\" of \"Falling - double\" is refused: it holds a control "
       "character"},
      {Column::kField, "%12.5e\f",
       "The format \"%12.5e\\x0c\" of \"Field\" is refused: it holds a control character"},
      {Column::kField, "%12.5e\x7f",
       "The format \"%12.5e\\x7f\" of \"Field\" is refused: it holds a control character"},
      {Column::kField, "\x01%12.5e",
       "The format \"\\x01%12.5e\" of \"Field\" is refused: it holds a control character"},
      // Two conversions and a line feed: the first reason found, on one line.
      {Column::kIncident, "%g\n%g",
       "The format \"%g\\n%g\" of \"Falling - double\" is refused: it holds a control "
       "character"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReadBackProblem(c.column, c.format), c.refusal);
  // Blanks around the number are no control characters.
  EXPECT_EQ(FormatReadBackProblem(Column::kOutgoing, " %15.7g "), "");
}

// A refused format shows its bytes 0x80-0xFF as C escapes too: a byte that
// is no whole character of the reader's set would show as a sign that
// says nothing, or not at all.
TEST(SignalFormatCheck, ARefusalShowsBytesAbove0x7fEscaped) {
  const struct {
    Column column;
    const char* format;
    const char* refusal;
  } cases[] = {
      {Column::kOutgoing, "%15.7g\xc2\xb0\n",
       "The format \"%15.7g\\xc2\\xb0\\n\" of \"Scattering - double\" is refused: it holds a "
       "control character"},
      {Column::kStepNumber, "%9d\xe9%d",
       "The format \"%9d\\xe9%d\" of \"Time discret - int\" is refused: it has not one "
       "conversion"},
      {Column::kField, "\x80\xff%12.5e\x7f",
       "The format \"\\x80\\xff%12.5e\\x7f\" of \"Field\" is refused: it holds a control "
       "character"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReadBackProblem(c.column, c.format), c.refusal);
  // So are they in the value printed that the refusal quotes.
  EXPECT_EQ(FormatReadBackProblem(Column::kOutgoing, "%15.7g \xc2\xb0"),
            "The format \"%15.7g \\xc2\\xb0\" of \"Scattering - double\" is refused: 0 printed as "
            "\"              0 \\xc2\\xb0\" is not one word");
}

}  // namespace
