#include "platform/viewer_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SplitViewerArguments;

// A viewer's words: Qt's options (with their values) go to Qt in the form
// it reads them, wherever they stand; any other word names the file, also
// one that starts with '-'; after "--" every word is a file.
TEST(ViewerArguments, QtsOptionsGoToQtEveryOtherWordIsAFile) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> toolkit;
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
      {{"Ornavux", "-platform", "offscreen", "-x.ex"}, {"-platform", "offscreen"}, "-x.ex"},
      {{"Ornavux", "-style", "-x.ex", "b.ex"}, {"-style", "-x.ex"}, "b.ex"},
      {{"Ornavux", "--style", "fusion", "--", "-style"}, {"-style", "fusion"}, "-style"},
      {{"Ornavux", "-display", ":1", "-geometry", "640x480", "-title", "T", "w.ex"},
       {"-display", ":1", "-geometry", "640x480", "-title", "T"},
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
       {"-qwindowgeometry",
        "1x1",
        "-qwindowtitle",
        "t",
        "-qwindowicon",
        "i",
        "-platformtheme",
        "p",
        "-platformpluginpath",
        "q",
        "-plugin",
        "r",
        "-session",
        "s",
        "-icon",
        "u",
        "-stylesheet",
        "v",
        "-name",
        "w",
        "-visual",
        "x"},
       "l.soc"},
      // Options alone.
      {{"KORPLOT", "-reverse", "-testability", "-widgetcount", "-nograb", "-dograb", "-qdevel",
        "-qdebug", "-qmljsdebugger", "-r.soc"},
       {"-reverse", "-testability", "-widgetcount", "-nograb", "-dograb", "-qdevel", "-qdebug",
        "-qmljsdebugger"},
       "-r.soc"},
      {{"KORPLOT", "-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1", "-s.soc"},
       {"-style=fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1"},
       "-s.soc"},
      // A value after '=' is handed on as the next word, the form the
      // toolkit reads; anywhere on the line, the file's name before them too.
      {{"KORPLOT", "--platform=wayland", "list.soc"}, {"-platform", "wayland"}, "list.soc"},
      {{"KORPLOT", "list.soc", "-platform=xcb", "--display=:3"},
       {"-platform", "xcb", "-display", ":3"},
       "list.soc"},
      {{"KORPLOT", "--display=", "a.soc"}, {"-display", ""}, "a.soc"},
      {{"KORPLOT", "--geometry=10x10+0+0", "--title=a=b"},
       {"-geometry", "10x10+0+0", "-title", "a=b"},
       ""},
      // An option's value missing at the end: still Qt's.
      {{"KORPLOT", "-a.soc", "-style"}, {"-style"}, "-a.soc"},
      // After "--" nothing is Qt's, "--" itself included.
      {{"KORPLOT", "--", "--", "-reverse"}, {}, "--"},
      {{"KORPLOT", "-reverse", "--", "-platform", "x"}, {"-reverse"}, "-platform"},
      {{"KORPLOT", "--", "--platform=x"}, {}, "--platform=x"},
      // Words that only look like options.
      {{"KORPLOT", "-reversed.soc"}, {}, "-reversed.soc"},
      {{"KORPLOT", "---reverse"}, {}, "---reverse"},
      {{"KORPLOT", "-reverse=1.soc"}, {}, "-reverse=1.soc"},
      {{"KORPLOT", "-platforms=x.soc"}, {}, "-platforms=x.soc"},
      {{"KORPLOT", "---platform=x.soc"}, {}, "---platform=x.soc"},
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
