#include "platform/viewer_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SplitViewerArguments;

// A viewer's words: Qt's options (with their values) go to Qt, any other
// word names the file, also one that starts with '-'; after "--" every word
// is a file.
TEST(ViewerArguments, QtsOptionsGoToQtEveryOtherWordIsAFile) {
  struct Case {
    std::vector<std::string> words;
    std::vector<size_t> toolkit;
    std::string file;
  };
  const Case cases[] = {
      {{"KORPLOT"}, {}, ""},
      {{"KORPLOT", "a.soc"}, {}, "a.soc"},
      {{"KORPLOT", "-a.soc"}, {}, "-a.soc"},
      {{"KORPLOT", "--", "-a.soc"}, {}, "-a.soc"},
      {{"KORPLOT", "-", "b"}, {}, "-"},
      // The first file wins; empty words name nothing.
      {{"KORLOBE", "", "-x.dop", "second.dop"}, {}, "-x.dop"},
      {{"KORLOBE", "/d/caf\xE9/\xFF\xFE.dop"}, {}, "/d/caf\xE9/\xFF\xFE.dop"},
      // Options with a value take the next word, whatever it is.
      {{"Ornavux", "-platform", "offscreen", "-x.ex"}, {1, 2}, "-x.ex"},
      {{"Ornavux", "-style", "-x.ex", "b.ex"}, {1, 2}, "b.ex"},
      {{"Ornavux", "--style", "fusion", "--", "-style"}, {1, 2}, "-style"},
      {{"Ornavux", "-display", ":1", "-geometry", "640x480", "-title", "T", "w.ex"},
       {1, 2, 3, 4, 5, 6},
       "w.ex"},
      {{"KORPLOT", "-qwindowgeometry",
        "1x1",     "-qwindowtitle",
        "t",       "-qwindowicon",
        "i",       "-platformtheme",
        "p",       "-platformpluginpath",
        "q",       "-plugin",
        "r",       "-session",
        "s",       "-icon",
        "u",       "-stylesheet",
        "v",       "-name",
        "w",       "-visual",
        "x",       "l.soc"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
       "l.soc"},
      // Options alone.
      {{"KORPLOT", "-reverse", "-testability", "-widgetcount", "-nograb", "-dograb", "-qdevel",
        "-qdebug", "-qmljsdebugger", "-r.soc"},
       {1, 2, 3, 4, 5, 6, 7, 8},
       "-r.soc"},
      {{"KORPLOT", "-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1", "-s.soc"},
       {1, 2, 3},
       "-s.soc"},
      // An option's value missing at the end: still Qt's.
      {{"KORPLOT", "-a.soc", "-style"}, {2}, "-a.soc"},
      // After "--" nothing is Qt's, "--" itself included.
      {{"KORPLOT", "--", "--", "-reverse"}, {}, "--"},
      {{"KORPLOT", "-reverse", "--", "-platform", "x"}, {1}, "-platform"},
      // Words that only look like options.
      {{"KORPLOT", "-reversed.soc"}, {}, "-reversed.soc"},
      {{"KORPLOT", "---reverse"}, {}, "---reverse"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += word + " ";
    SCOPED_TRACE(line);
    const platform::ViewerArguments split = SplitViewerArguments(c.words);
    EXPECT_EQ(split.toolkit, c.toolkit);
    EXPECT_EQ(split.file, c.file);
  }
}

}  // namespace
