#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The file named on the command line comes back byte for byte, a name in
// no encoding of the locale included; Qt's options and empty words are
// passed, a name that starts with '-' is a name (also after "--").
TEST(Application, CommandLineFileKeepsTheBytesOfItsName) {
  struct Case {
    std::vector<std::string> words;
    std::string file;
  };
  const Case cases[] = {
      {{"prog", "l\xE9.soc"}, "l\xE9.soc"},
      {{"prog", "-reverse", "", "/d/caf\xE9/\xFF\xFE.dop", "second"}, "/d/caf\xE9/\xFF\xFE.dop"},
      {{"prog", "--", "-a"}, "-a"},
      {{"prog", "-x\xE9.soc"}, "-x\xE9.soc"},
      {{"prog"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    std::vector<std::string> words = c.words;
    for (std::string& word : words) argv.push_back(word.data());
    EXPECT_EQ(platform::ui::CommandLineFile(static_cast<int>(argv.size()), argv.data()), c.file);
  }
}

}  // namespace
