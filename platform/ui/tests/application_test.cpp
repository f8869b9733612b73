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
// the program's name and its own options with their values (in the form it
// reads them, ended by a null pointer), the program the first file named,
// byte for byte (a name in no encoding of the locale included). A name may
// start with '-' (and is "-" itself); after "--" every word is a name;
// empty words name nothing.
TEST(ViewerCommandLine, SplitsTheToolkitsOptionsFromTheFile) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> toolkit;
    std::string file;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{"prog"}, {"prog"}, ""},
      {{"prog", "l\xE9.soc"}, {"prog"}, "l\xE9.soc"},
      {{"prog", "-style", "fusion", "a.ex"}, {"prog", "-style", "fusion"}, "a.ex"},
      {{"prog", "a.ex", "-reverse", "b.ex"}, {"prog", "-reverse"}, "a.ex"},
      {{"prog", "--platform", "offscreen", "l.soc"}, {"prog", "-platform", "offscreen"}, "l.soc"},
      {{"prog", "--platform=offscreen", "l.soc"}, {"prog", "-platform", "offscreen"}, "l.soc"},
      {{"prog", "l.soc", "-display=:2"}, {"prog", "-display", ":2"}, "l.soc"},
      // An option's value is its own, also one that starts with '-'.
      {{"prog", "-display", "-x.soc", "b.soc"}, {"prog", "-display", "-x.soc"}, "b.soc"},
      {{"prog", "-geometry"}, {"prog", "-geometry"}, ""},
      {{"prog", "-style=fusion", "-stylesheet=a.qss", "d.dop"},
       {"prog", "-style=fusion", "-stylesheet=a.qss"},
       "d.dop"},
      {{"prog", "-reverse", "", "/d/caf\xE9/\xFF\xFE.dop", "second"},
       {"prog", "-reverse"},
       "/d/caf\xE9/\xFF\xFE.dop"},
      {{"prog", "-x\xE9.soc"}, {"prog"}, "-x\xE9.soc"},
      {{"prog", "-"}, {"prog"}, "-"},
      {{"prog", "-", "-style", "fusion"}, {"prog", "-style", "fusion"}, "-"},
      {{"prog", "--", "-reverse", "-style", "fusion"}, {"prog"}, "-reverse"},
      {{"prog", "-reverse", "--", "--"}, {"prog", "-reverse"}, "--"},
      {{"prog", "--", "", "b.ex"}, {"prog"}, "b.ex"},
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
      EXPECT_STREQ(line.toolkitArgv()[i], c.toolkit[i].c_str()) << i;
    EXPECT_EQ(line.toolkitArgv()[c.toolkit.size()], nullptr);
  }
}

}  // namespace
