#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui_test_app.h"

namespace {

TEST(Application, NumbersStayCLocaleUnderADecimalCommaLocale) {
  EnsureTestApplication();  // created with LC_ALL=de_DE.UTF-8
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  if (ctype.find("de_DE") == std::string::npos)
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps makes it)";
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 1.25);
  EXPECT_STREQ(text, "1.25");
  EXPECT_DOUBLE_EQ(std::strtod("2.5", nullptr), 2.5);
}

}  // namespace
