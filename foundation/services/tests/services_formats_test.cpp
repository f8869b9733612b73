/*
 * Tests format checking and the six stored output formats. A table drives IsValidOutputFormat
 * through integer and real conversions, literal text, doubled percent signs, length letters and
 * width or precision digits. Further tests cover a null format, the 99-character limit, the
 * defaults, and the fallback to a default when a format is invalid or its numbers do not read
 * back. The last ones cover the empty field format, an inner NUL and the reset.
 */
#include <string>

#include "foundation/services/tests/services_test_fixture.h"

namespace {

// One table row: the text, its kind ('i' for integer, any other letter for real), whether empty
// may pass, and the expected result, 1 or 0.
struct FormatCase {
  const char* format;
  char kind;
  int allowEmpty;
  int valid;
};

class FormatValidation : public ServicesTest {};

TEST_F(FormatValidation, Table) {
  // Width and precision may have at most two digits each, so %99.99d passes and %100d fails. A %%
  // is literal text and is not the one conversion required.
  const FormatCase cases[] = {
      // integer kind
      {"%9d", 'i', 0, 1},
      {"%05d", 'i', 0, 1},
      {"%-+ #0d", 'i', 0, 1},
      {"%x", 'i', 0, 0},  // the readers read decimals only
      {"%X", 'i', 0, 0},
      {"%o", 'i', 0, 0},
      {"%u", 'i', 0, 1},
      {"%i", 'i', 0, 1},
      {"%99.99d", 'i', 0, 1},
      {"n=%4d;", 'i', 0, 1},
      {"%%%d", 'i', 0, 1},  // literal percent, then one conversion
      {"100%% %3d", 'i', 0, 1},
      {"%ld", 'i', 0, 0},      // length letter on an integer
      {"%100d", 'i', 0, 0},    // width of three digits
      {"%5.100d", 'i', 0, 0},  // precision of three digits
      {"%d%d", 'i', 0, 0},     // two conversions
      {"%d %%", 'i', 0, 1},
      {"%s", 'i', 0, 0},
      {"%f", 'i', 0, 0},
      {"%*d", 'i', 0, 0},
      {"%", 'i', 0, 0},  // conversion without a letter
      {"%5", 'i', 0, 0},
      {"%%", 'i', 0, 0},  // no conversion at all
      {"plain", 'i', 0, 0},
      // real kind
      {"%15.7g", 'f', 0, 1},
      {"%lf", 'f', 0, 1},
      {"%le", 'f', 0, 1},
      {"x = %12.5e m", 'f', 0, 1},
      {"%8.f", 'f', 0, 1},  // '.' with zero digits of precision
      {"%+#E", 'f', 0, 1},
      {"%F", 'f', 0, 1},
      {"%G", 'f', 0, 1},
      {"%Lf", 'f', 0, 0},
      {"%llf", 'f', 0, 0},
      {"%d", 'f', 0, 0},
      {"%g%g", 'f', 0, 0},
      {"%s", 'f', 0, 0},
      {"%123.4f", 'f', 0, 0},
      {"%1.234f", 'f', 0, 0},
      {"%12.34f", 'f', 0, 1},
      // empty
      {"", 'f', 1, 1},
      {"", 'f', 0, 0},
      {"", 'i', 1, 1},
      {"", 'i', 0, 0},
  };
  // Each row is checked on its own, and the message names the row that failed.
  for (const FormatCase& c : cases) {
    EXPECT_EQ(IsValidOutputFormat(c.format, c.kind, c.allowEmpty), c.valid)
        << '"' << c.format << "\" kind " << c.kind << " allowEmpty " << c.allowEmpty;
  }
}

TEST_F(FormatValidation, NullIsInvalid) {
  // Null fails even where empty is allowed.
  EXPECT_EQ(IsValidOutputFormat(nullptr, 'i', 1), 0);
  EXPECT_EQ(IsValidOutputFormat(nullptr, 'f', 1), 0);
}

TEST_F(FormatValidation, NinetyNineCharactersAcceptedHundredRejected) {
  // %9d followed by 96 x's is exactly kMaxFormatLength (99) characters. One more character fails
  // on length before the conversion is looked at.
  std::string f99 = "%9d" + std::string(96, 'x');
  ASSERT_EQ(f99.size(), 99u);
  EXPECT_EQ(IsValidOutputFormat(f99.c_str(), 'i', 0), 1);
  std::string f100 = f99 + "x";
  EXPECT_EQ(IsValidOutputFormat(f100.c_str(), 'i', 0), 0);
}

class OutputFormats : public ServicesTest {};

TEST_F(OutputFormats, Defaults) {
  EXPECT_EQ(GetFormatnT(), "%9d");
  EXPECT_EQ(GetFormatdT(), "%15.7g");
  EXPECT_EQ(GetFormatnB(), "%4d");
  EXPECT_EQ(GetFormatdInp(), "%15.7g");
  EXPECT_EQ(GetFormatdOut(), "%15.7g");
  // The field format is empty by default, which stands for raw doubles.
  EXPECT_EQ(GetFormatdOutField(), "");
}

TEST_F(OutputFormats, ValidFormatsAreStoredInvalidOnesGiveTheDefault) {
  SetFormatnT("%6d");
  SetFormatnB("%2d");
  SetFormatdT("%14.7e");
  SetFormatdInp("%.9lf");
  SetFormatdOut("%e");
  SetFormatdOutField("%12.5e");
  EXPECT_EQ(GetFormatnT(), "%6d");
  EXPECT_EQ(GetFormatnB(), "%2d");
  EXPECT_EQ(GetFormatdT(), "%14.7e");
  EXPECT_EQ(GetFormatdInp(), "%.9lf");
  EXPECT_EQ(GetFormatdOut(), "%e");
  EXPECT_EQ(GetFormatdOutField(), "%12.5e");

  // Each of these fails the check for its kind, or is empty where empty is not allowed. Each
  // setter then stores its own default instead of keeping the previous value.
  SetFormatnT("%ld");
  SetFormatnB("%s");
  SetFormatdT("%d");
  SetFormatdInp("");
  SetFormatdOut("%g %g");
  SetFormatdOutField("%d");
  EXPECT_EQ(GetFormatnT(), "%9d");
  EXPECT_EQ(GetFormatnB(), "%4d");
  EXPECT_EQ(GetFormatdT(), "%15.7g");
  EXPECT_EQ(GetFormatdInp(), "%15.7g");
  EXPECT_EQ(GetFormatdOut(), "%15.7g");
  EXPECT_EQ(GetFormatdOutField(), "");
}

// The five signal-file columns and the field format keep only formats whose
// numbers read back.
TEST_F(OutputFormats, FormatsThatDoNotReadBackGiveTheDefault) {
  // Each of these is a valid format for its kind, so the default comes from the read-back check of
  // its column.
  SetFormatnT("nT=%d");
  SetFormatdT("%9.2e");  // steps 999 to 1002 of the shipped line all at 1.18e-09
  SetFormatnB("%2d;");
  SetFormatdInp("%15.7ge5");
  SetFormatdOut("%#15.7g0");  // 7.403152e-05 written 7.403152e-050
  SetFormatdOutField("%15.7ge5");
  EXPECT_EQ(GetFormatnT(), "%9d");
  EXPECT_EQ(GetFormatdT(), "%15.7g");
  EXPECT_EQ(GetFormatnB(), "%4d");
  EXPECT_EQ(GetFormatdInp(), "%15.7g");
  EXPECT_EQ(GetFormatdOut(), "%15.7g");
  EXPECT_EQ(GetFormatdOutField(), "");
}

TEST_F(OutputFormats, EmptyFieldFormatIsKept) {
  // A valid field format is replaced by an empty one, which only the field setter accepts.
  SetFormatdOutField("%g");
  SetFormatdOutField("");
  EXPECT_EQ(GetFormatdOutField(), "");
}

TEST_F(OutputFormats, TextWithAnInnerNulGivesTheDefault) {
  // The length 6 keeps the NUL and the %s after it; a check that stopped at the NUL would see only
  // %5d and accept it.
  SetFormatnT(std::string("%5d\0%s", 6));
  EXPECT_EQ(GetFormatnT(), "%9d");
}

TEST_F(OutputFormats, ResetRestoresAllSix) {
  // Every format is first moved away from its default, so each of the six checks after the reset
  // tests the reset itself.
  SetFormatnT("%1d");
  SetFormatdT("%1g");
  SetFormatnB("%1d");
  SetFormatdInp("%1g");
  SetFormatdOut("%1g");
  SetFormatdOutField("%1g");
  ResetOutputFormats();
  EXPECT_EQ(GetFormatnT(), "%9d");
  EXPECT_EQ(GetFormatdT(), "%15.7g");
  EXPECT_EQ(GetFormatnB(), "%4d");
  EXPECT_EQ(GetFormatdInp(), "%15.7g");
  EXPECT_EQ(GetFormatdOut(), "%15.7g");
  EXPECT_EQ(GetFormatdOutField(), "");
}

}  // namespace
