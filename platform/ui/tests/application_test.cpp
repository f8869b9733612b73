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

// A viewer's argv split for the toolkit and the program: the toolkit gets
// the program's name and its own options with their values (the very
// pointers of argv, ended by a null pointer), the program the first file
// named, byte for byte (a name in no encoding of the locale included). A
// name may start with '-' (and is "-" itself); after "--" every word is a
// name; empty words name nothing.
TEST(ViewerCommandLine, SplitsTheToolkitsOptionsFromTheFile) {
  struct Case {
    std::vector<std::string> words;
    std::vector<size_t> toolkit;  // indexes into words
    std::string file;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{"prog"}, {0}, ""},
      {{"prog", "l\xE9.soc"}, {0}, "l\xE9.soc"},
      {{"prog", "-style", "fusion", "a.ex"}, {0, 1, 2}, "a.ex"},
      {{"prog", "a.ex", "-reverse", "b.ex"}, {0, 2}, "a.ex"},
      {{"prog", "--platform", "offscreen", "l.soc"}, {0, 1, 2}, "l.soc"},
      // An option's value is its own, also one that starts with '-'.
      {{"prog", "-display", "-x.soc", "b.soc"}, {0, 1, 2}, "b.soc"},
      {{"prog", "-geometry"}, {0, 1}, ""},
      {{"prog", "-style=fusion", "-stylesheet=a.qss", "d.dop"}, {0, 1, 2}, "d.dop"},
      {{"prog", "-reverse", "", "/d/caf\xE9/\xFF\xFE.dop", "second"},
       {0, 1},
       "/d/caf\xE9/\xFF\xFE.dop"},
      {{"prog", "-x\xE9.soc"}, {0}, "-x\xE9.soc"},
      {{"prog", "-"}, {0}, "-"},
      {{"prog", "-", "-style", "fusion"}, {0, 2, 3}, "-"},
      {{"prog", "--", "-reverse", "-style", "fusion"}, {0}, "-reverse"},
      {{"prog", "-reverse", "--", "--"}, {0, 1}, "--"},
      {{"prog", "--", "", "b.ex"}, {0}, "b.ex"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string shown;
    for (const std::string& word : c.words) shown += "[" + word + "]";
    SCOPED_TRACE(shown);
    platform::ui::ViewerCommandLine line(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(line.file(), c.file);
    ASSERT_EQ(line.toolkitArgc(), static_cast<int>(c.toolkit.size()));
    for (size_t i = 0; i < c.toolkit.size(); ++i)
      EXPECT_EQ(line.toolkitArgv()[i], argv[c.toolkit[i]]) << i;
    EXPECT_EQ(line.toolkitArgv()[c.toolkit.size()], nullptr);
  }
}

}  // namespace
