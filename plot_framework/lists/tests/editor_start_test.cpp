/*
 * Tests how an editor command text is split into a program and its arguments, and how an editor is
 * started on a list. A stub script stands in for the editor and writes its working folder and
 * arguments to a record file, which Record reads back. The tests check that each shell character
 * arrives as plain text, and that an unconfirmed command asks once, starts only on a Yes and
 * remembers it. They also check the status text a refused or failed start gives.
 */
#include "plot_framework/lists/editor_start.h"

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "list_test_fixture.h"

using namespace kor;

namespace {
// Only blanks, tabs and double quotes act on the text: quotes group words and are dropped, an
// unclosed quote runs to the end, and $(), `, ;, backslashes and single quotes stay literal
// characters of their words.
TEST(SplitEditorCommandTest, FixedQuotingRulesWithoutExpansion) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitEditorCommand("gedit"), (Words{"gedit"}));
  EXPECT_EQ(SplitEditorCommand("  kate   -n\t--x "), (Words{"kate", "-n", "--x"}));
  EXPECT_EQ(SplitEditorCommand("\"/opt/my editor/ed\" -a"), (Words{"/opt/my editor/ed", "-a"}));
  EXPECT_EQ(SplitEditorCommand("ed pre\"fix a\"b"), (Words{"ed", "prefix ab"}));
  EXPECT_EQ(SplitEditorCommand("ed \"\""), (Words{"ed", ""}));
  EXPECT_EQ(SplitEditorCommand("ed $(rm -rf x) ;ls `id` \\n 'a b'"),
            (Words{"ed", "$(rm", "-rf", "x)", ";ls", "`id`", "\\n", "'a", "b'"}));
  EXPECT_EQ(SplitEditorCommand("ed \"open quote"), (Words{"ed", "open quote"}));
  EXPECT_EQ(SplitEditorCommand(""), Words{});
}

class EditorStartTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // The stub records its working folder and arguments, NUL-separated, and
    // publishes the record by a rename.
    stub_ = Path("stub folder/record editor");
    Write("stub folder/record editor",
          "#!/bin/sh\nprintf '%s\\0' \"$PWD\" \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.rec\"\n");
    // Without the execute bits the stub could not be started as a program.
    chmod(stub_.c_str(), 0755);
  }

  // The recorded words, or nothing when the stub did not run within 10 s.
  std::vector<std::string> Record() {
    // The stub writes to ".tmp" and renames it to ".rec", so the file found here is always
    // complete.
    const std::string path = stub_ + ".rec";
    // Polls at most 1000 times, 10 ms apart, which gives the 10 s limit.
    for (int k = 0; k < 1000 && !std::filesystem::exists(path); ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> words;
    const std::string text = Read(path);
    size_t start = 0;
    for (size_t end = text.find('\0'); end != std::string::npos;
         start = end + 1, end = text.find('\0', start)) {
      words.push_back(text.substr(start, end - start));
    }
    return words;
  }

  std::string stub_;
};

TEST_F(EditorStartTest, ListNameArrivesAsOneLiteralArgument) {
  const std::string list = Path("odd \"quoted\" $(touch pwned) ;ls.agl");
  Write("odd \"quoted\" $(touch pwned) ;ls.agl", "#ANGLELIST\n");
  ConfirmEditor(profile_, stub_);
  // The whole text names an existing file: it is the program, blanks and all.
  const EditorStartResult result = StartEditor(" " + stub_, list, profile_, nullptr);
  EXPECT_TRUE(result.started) << result.statusText;
  EXPECT_EQ(result.statusText, "");
  const std::vector<std::string> words = Record();
  // Exactly two words: the working folder, then the list path as one argument, with nothing split
  // from the name.
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], dir_);
  EXPECT_EQ(words[1], list);
  // A "pwned" file would mean a shell ran the $(touch pwned) in the list's name.
  EXPECT_FALSE(std::filesystem::exists(Path("pwned")));
}

TEST_F(EditorStartTest, QuotedProgramWithArgumentsFromTheList) {
  Write("l.agl", "#ANGLELIST\n");
  // The quoted program path keeps its blank; the later words carry quotes and shell characters
  // that must reach the stub as written.
  const std::string command = "\"" + stub_ + "\" --flag \"two words\" $(id) ;x";
  Write("l2.agl", "#ANGLELIST\n#EditorFileName " + command + "\n");
  GraphListDocument doc(Flavour(), profile_);
  doc.SetPathName(Path("l2.agl"));
  doc.ReadParameters();
  int asked = 0;
  std::string question;
  const EditorQuestion yes = [&](const std::string& text) {
    ++asked;
    question = text;
    return true;
  };
  const EditorStartResult result = doc.OpenInEditor(yes);
  EXPECT_TRUE(result.started) << result.statusText;
  EXPECT_EQ(asked, 1);
  // The question shows the full command text, so the user sees what would run.
  EXPECT_NE(question.find(command), std::string::npos);
  const std::vector<std::string> words = Record();
  // The list's own arguments come first, in order and unexpanded, and the list path comes last:
  // six words with the working folder.
  EXPECT_EQ(words,
            (std::vector<std::string>{dir_, "--flag", "two words", "$(id)", ";x", Path("l2.agl")}));
  // The Yes is remembered: the next start asks nothing.
  std::filesystem::remove(stub_ + ".rec");
  EXPECT_TRUE(doc.OpenInEditor(nullptr).started);
  EXPECT_EQ(Record().size(), 6u);
  EXPECT_EQ(asked, 1);
}

TEST_F(EditorStartTest, UnconfirmedCommandAnsweredNoDoesNotStart) {
  Write("l.agl", "#ANGLELIST\n#EditorFileName " + stub_ + "\n");
  GraphListDocument doc(Flavour(), profile_);
  doc.SetPathName(Path("l.agl"));
  doc.ReadParameters();
  int asked = 0;
  const EditorStartResult result = doc.OpenInEditor([&](const std::string&) {
    ++asked;
    return false;
  });
  EXPECT_FALSE(result.started);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(result.statusText, "Editor not started: " + stub_);
  // A No is not stored as a confirmation.
  EXPECT_FALSE(IsEditorConfirmed(profile_, stub_));
  EXPECT_FALSE(doc.OpenInEditor(nullptr).started);  // no question: no start
}

TEST_F(EditorStartTest, DefaultIsTrustedAndFailuresGiveAStatusText) {
  EXPECT_TRUE(IsEditorConfirmed(profile_, kDefaultEditor));
  // Blanks around "xdg-open" do not matter, but an extra word makes it an unconfirmed command.
  EXPECT_TRUE(IsEditorConfirmed(profile_, "  xdg-open "));
  EXPECT_FALSE(IsEditorConfirmed(profile_, "xdg-open --evil"));
  ConfirmEditor(profile_, "no-such-editor-here");
  ConfirmEditor(profile_, "");
  Write("l.agl", "#ANGLELIST\n");
  EditorStartResult result = StartEditor("no-such-editor-here", Path("l.agl"), profile_, nullptr);
  EXPECT_FALSE(result.started);
  // A program that cannot be found gives a status text instead of a start.
  EXPECT_EQ(result.statusText, "Error when start editor no-such-editor-here: program not found");
  // An empty editor text never runs the list itself.
  chmod(Path("l.agl").c_str(), 0755);
  result = StartEditor("", Path("l.agl"), profile_, nullptr);
  EXPECT_FALSE(result.started);
}
}  // namespace
