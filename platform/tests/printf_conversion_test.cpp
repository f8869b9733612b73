// How the one scanner of the suite's printf formats reads a format: where
// its conversions are, and which of them print an int or a double. The
// expected fields are read off each format by hand.

#include "platform/printf_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PrintfConversion;

// The scanned conversions written back in a fixed form: width/digits,
// precision/digits (or "-"), 'l' when given, and the letter.
std::string Describe(const std::string& format) {
  std::string out;
  for (const PrintfConversion& c : platform::ScanPrintfConversions(format)) {
    if (!out.empty()) out += " | ";
    out += std::to_string(c.width) + "/" + std::to_string(c.widthDigits) + " ";
    out += c.hasPrecision ? std::to_string(c.precision) + "/" + std::to_string(c.precisionDigits)
                          : std::string("-");
    if (c.longModifier) out += " l";
    out += " ";
    out += c.letter == '\0' ? std::string("end") : std::string(1, c.letter);
  }
  return out;
}

TEST(PrintfConversion, WhatTheScannerReads) {
  struct Case {
    std::string format;
    const char* conversions;
  } cases[] = {
      {"%15.7g", "15/2 7/1 g"},
      {"%9d", "9/1 - d"},
      {"%4.3lg", "4/1 3/1 l g"},
      {"%-+ #0d", "0/0 - d"},
      {"%-0030.2f", "30/2 2/1 f"},  // the zeros after '-' are flags
      {"%8.f", "8/1 0/0 f"},        // a point without digits: precision 0
      {"%F", "0/0 - F"},
      {"x = %12.5e m", "12/2 5/1 e"},
      {"%%%d", "0/0 - d"},  // a percent sign, then the conversion
      {"100%% %3d", "3/1 - d"},
      {"%%", ""},
      {"plain", ""},
      {"%g %g", "0/0 - g | 0/0 - g"},
      {"%15.7ge5", "15/2 7/1 g"},  // what follows the letter is text
      {"%llf", "0/0 - l l"},       // a second 'l' is the letter
      {"%*d", "0/0 - *"},
      {"%5", "5/1 - end"},
      {"%", "0/0 - end"},
      {"%5.%g", "5/1 0/0 %"},  // "%5.%" ends at its '%'; "g" is text
      {"%.2000000f", "0/0 1000000/7 f"},
      {"%99999999999999999999999g", "1000000/23 - g"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.format), c.conversions) << c.format;
  // An inner NUL is the letter, not the end of the text.
  const auto withNul = platform::ScanPrintfConversions(std::string("%5\0g", 4));
  ASSERT_EQ(withNul.size(), 1u);
  EXPECT_EQ(withNul[0].letter, '\0');
  EXPECT_FALSE(platform::IsRealConversion(withNul[0]));
}

TEST(PrintfConversion, IntegerAndRealConversions) {
  struct Case {
    const char* format;
    bool integer;
    bool real;
  } cases[] = {
      {"%d", true, false},  {"%i", true, false},  {"%u", true, false},   {"%x", false, false},
      {"%X", false, false}, {"%o", false, false}, {"%ld", false, false}, {"%c", false, false},
      {"%e", false, true},  {"%E", false, true},  {"%f", false, true},   {"%F", false, true},
      {"%g", false, true},  {"%G", false, true},  {"%lg", false, true},  {"%Lf", false, false},
      {"%a", false, false}, {"%s", false, false}, {"%n", false, false},  {"%5", false, false},
  };
  for (const Case& c : cases) {
    const auto conversions = platform::ScanPrintfConversions(c.format);
    ASSERT_EQ(conversions.size(), 1u) << c.format;
    EXPECT_EQ(platform::IsIntegerConversion(conversions[0]), c.integer) << c.format;
    EXPECT_EQ(platform::IsRealConversion(conversions[0]), c.real) << c.format;
  }
}

}  // namespace
