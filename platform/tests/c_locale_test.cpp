/*
 * Checks that the platform's C-locale parse and format helpers keep a decimal point while the
 * whole process runs in a decimal-comma locale. The fixture saves the current locale, switches to
 * a German one and confirms snprintf really prints a comma, then restores it; a separate test
 * checks that long formatted output is not cut short.
 */
#include "platform/c_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Switches the process to a decimal-comma locale for one test.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null locale argument only queries, and the returned string may be overwritten by the next
    // setlocale call, so it is copied before switching.
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "the locale should really use a decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
  std::string saved_;
};

TEST_F(DecimalCommaLocale, ConversionsStayInCLocale) {
  EXPECT_EQ(platform::AtofC("2.5e3"), 2500.0);
  EXPECT_EQ(platform::AtofC("  -0.125xyz"), -0.125);
  char* end = nullptr;
  const char* text = "3.75;";
  EXPECT_EQ(platform::StrtodC(text, &end), 3.75);
  EXPECT_EQ(*end, ';');
  // %15.7g keeps seven significant digits, 1234.568, and pads the eight characters with seven
  // leading spaces to width 15.
  EXPECT_EQ(platform::FormatC("%15.7g|%.2f", 1234.5678, 0.5), "       1234.568|0.50");
  char buf[32];
  platform::SnprintfC(buf, sizeof buf, "%g", 0.25);
  EXPECT_STREQ(buf, "0.25");
  double a = 0, b = 0;
  EXPECT_EQ(platform::SscanfC("1.5 2.25", "%lf %lf", &a, &b), 2);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.25);
}

TEST(CLocale, LongFormatGrowsTheString) {
  std::string big(1000, 'x');
  std::string s = platform::FormatC("%s%d", big.c_str(), 7);
  EXPECT_EQ(s.size(), 1001u);
  EXPECT_EQ(s.back(), '7');
}

}  // namespace
