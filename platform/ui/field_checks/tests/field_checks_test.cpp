// The checks of typed dialog fields: what is taken, with which value, and
// the message of what is refused. Expected values are worked out by hand.

#include "platform/ui/field_checks/field_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

using namespace kor;

namespace {

// One row of a table: the text typed, whether the check takes it, and the value it must then
// leave. For a refused row, value is unused, and the sentinel -7 must survive.
struct DoubleCase {
  const char* text;
  bool taken;
  double value;
};

// Finite numbers in the C locale, blanks around them allowed; everything
// else refused with "Enter a number." and the value left alone.
constexpr DoubleCase kDoubles[] = {
    {"0", true, 0.0},
    {"-23.0495389372651", true, -23.0495389372651},
    {" \t2.5e1 ", true, 25.0},
    {"+7", true, 7.0},
    {"1e300", true, 1e300},
    {"-1.7976931348623157e308", true, -1.7976931348623157e308},
    {"nan", false, 0},
    {"NaN", false, 0},
    {"-nan", false, 0},
    {"inf", false, 0},
    {"-Infinity", false, 0},
    {"1e999", false, 0},
    {"-1e400", false, 0},
    {"1,5", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"2x", false, 0},
    {"1 2", false, 0},
    {".", false, 0},
};

// Each case starts from -7, which no row expects, so a refused text that still wrote its output
// fails the value check. The quotes in the failure message make leading and trailing blanks
// visible.
void ExpectDoubles() {
  for (const DoubleCase& c : kDoubles) {
    double value = -7;
    const std::string message = ReadDoubleField(c.text, value);
    EXPECT_EQ(message, c.taken ? "" : "Enter a number.") << '"' << c.text << '"';
    EXPECT_EQ(value, c.taken ? c.value : -7) << '"' << c.text << '"';
  }
}

TEST(FieldChecks, NumbersAreFiniteAndInTheCLocale) {
  ExpectDoubles();
}

TEST(FieldChecks, ADecimalCommaLocaleChangesNothing) {
  // setlocale returns a pointer to storage that the next call may overwrite, so the current
  // numeric locale is copied into a string before it is changed.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // de_DE writes ',' as its decimal mark. The unchanged table passing here shows that the reader
  // ignores LC_NUMERIC: "1,5" is still refused and "-23.0495389372651" still taken.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps makes it)";
  ExpectDoubles();
  // Reached even when expectations fail, since EXPECT_EQ does not return. The skip above leaves
  // before anything was changed.
  std::setlocale(LC_NUMERIC, before.c_str());
}

// The bounds are inclusive: 0 and 100 are taken, while 100.5 and -1e-9, just outside, are refused.
// The message names the bounds.
TEST(FieldChecks, NumbersInARange) {
  const DoubleCase cases[] = {{"0", true, 0.0},    {"100", true, 100.0}, {"2.5e1", true, 25.0},
                              {"100.5", false, 0}, {"-1e-9", false, 0},  {"1,5", false, 0},
                              {"nan", false, 0},   {"inf", false, 0},    {"", false, 0}};
  for (const DoubleCase& c : cases) {
    double value = -7;
    const std::string message = ReadDoubleFieldInRange(c.text, 0, 100, value);
    EXPECT_EQ(message, c.taken ? "" : "Enter a number between 0 and 100.") << c.text;
    EXPECT_EQ(value, c.taken ? c.value : -7) << c.text;
  }
}

TEST(FieldChecks, IntegersAndTextLengths) {
  // 300 characters are taken and 301 refused, so the limit counts the last allowed character.
  EXPECT_EQ(CheckTextLength(std::string(300, 'a'), kMaxDialogText), "");
  EXPECT_EQ(CheckTextLength(std::string(301, 'a'), kMaxDialogText),
            "Enter no more than 300 characters.");
  const struct {
    const char* text;
    bool taken;
    int value;
  } ints[] = {{"1", true, 1},      {" 10000 ", true, 10000},  {"0", false, 0},
              {"10001", false, 0}, {"2x", false, 0},          {"", false, 0},
              {"-5", false, 0},    {"99999999999", false, 0}, {"1.0", false, 0},
              {"nan", false, 0}};
  // With the range 1..10000, "0", "-5" and "10001" fall outside it, "99999999999" overflows int,
  // and "1.0" and "nan" are not integers. All of them get the one range message.
  for (const auto& c : ints) {
    int value = -7;
    const std::string message = ReadIntField(c.text, 1, 10000, value);
    EXPECT_EQ(message.empty(), c.taken) << c.text;
    EXPECT_EQ(value, c.taken ? c.value : -7) << c.text;
    if (!c.taken) {
      EXPECT_EQ(message, "Enter an integer between 1 and 10000.");
    }
  }
}

// Without bounds the whole int range is taken, INT_MIN and INT_MAX included. "2147483648" is
// INT_MAX + 1 and is refused rather than wrapped.
TEST(FieldChecks, IntegersOfTheWholeRange) {
  const struct {
    const char* text;
    bool taken;
    int value;
  } ints[] = {{"-2147483648", true, INT_MIN},
              {" 2147483647", true, INT_MAX},
              {"2147483648", false, 0},
              {"nan", false, 0},
              {"1e3", false, 0},
              {"", false, 0}};
  for (const auto& c : ints) {
    int value = -7;
    const std::string message = ReadIntField(c.text, value);
    EXPECT_EQ(message, c.taken ? "" : "Enter an integer.") << c.text;
    EXPECT_EQ(value, c.taken ? c.value : -7) << c.text;
  }
}

// An empty name leaves the message bare. An empty message stays empty, so a taken field yields no
// text at all.
TEST(FieldChecks, AMessageNamesItsField) {
  EXPECT_EQ(NameFieldMessage("X min", "Enter a number."), "X min: Enter a number.");
  EXPECT_EQ(NameFieldMessage("", "Enter a number."), "Enter a number.");
  EXPECT_EQ(NameFieldMessage("X min", ""), "");
}

}  // namespace
