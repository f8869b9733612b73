/*
 * Tests of the list-line helpers. CleanListLine collapses blanks and cuts off a note that starts a
 * word with !, leaving bracketed and quoted text whole. InlineComment returns the note so cut.
 * SplitListWords and ListWord read and write words with quotes and must round-trip.
 */
#include "plot_framework/lists/list_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kor;

namespace {
// A line before and after the call under test.
struct CleanCase {
  std::string in;
  std::string out;
};

TEST(CleanListLineTest, BlanksBracketsQuotesAndComments) {
  const CleanCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"a.dat  b   1\t\t1", "a.dat b 1 1"},
      {"  \t #Xmin   5 ", "#Xmin 5"},
      {"a.dat b 1 1 1 1 1\r\n", "a.dat b 1 1 1 1 1"},
      {"a.dat\rb", "a.dat b"},
      {"!comment line", ""},
      {"   ! indented comment", ""},
      {"a.dat b ! the rest", "a.dat b"},
      {"a.dat b\t! after a tab", "a.dat b"},
      {"a!b c", "a!b c"},
      {"{[a  b.s]  -  [c.s]}", "{[a  b.s] - [c.s]}"},
      {"{[x !y]} !z", "{[x !y]}"},
      {"{[a[ 1 ]  .s]}", "{[a[ 1 ]  .s]}"},
      {"\"my  pattern.dat\"   \"A  !b\" 1", "\"my  pattern.dat\" \"A  !b\" 1"},
      {"[unclosed  bracket", "[unclosed  bracket"},
      {"x  ", "x"},
      {"\"open quote  ", "\"open quote "},
  };
  // The input is shown in square brackets so that its blanks are visible.
  for (const CleanCase& c : cases) {
    std::string line = c.in;
    CleanListLine(line);
    EXPECT_EQ(line, c.out) << "[" << c.in << "]";
  }
}

// The note CleanListLine cuts off, as a save writes it back.
TEST(InlineCommentTest, TheNoteCleaningCutsOff) {
  // An ! inside a word, a bracket or a quote starts no note. A note runs to the end of the line
  // with trailing blanks dropped, and it keeps any later ! marks.
  const CleanCase cases[] = {
      {"a.dat A 1 1 1 1 1 ! my note", "! my note"},
      {"a.dat A 1\t!tabbed  ", "!tabbed"},
      {"a.dat A 1 1 1 1 1", ""},
      {"! a comment line", ""},
      {"   ! an indented one", ""},
      {"a!b c", ""},
      {"{[x !y]} !z", "!z"},
      {"\"A  !b\" 1 ! note", "! note"},
      {"a.dat A ! one ! two", "! one ! two"},
  };
  for (const CleanCase& c : cases) {
    EXPECT_EQ(InlineComment(c.in), c.out) << "[" << c.in << "]";
  }
}

TEST(SplitListWordsTest, QuotedWordsHoldBlanks) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitListWords("a.dat b 1"), (Words{"a.dat", "b", "1"}));
  EXPECT_EQ(SplitListWords("\"my pattern.dat\" \"my pattern.dat\" 1"),
            (Words{"my pattern.dat", "my pattern.dat", "1"}));
  // A pair of quotes marks an empty word, an unclosed quote runs to the end of the line, and a
  // quote inside a word stays part of it.
  EXPECT_EQ(SplitListWords("\"\" x"), (Words{"", "x"}));
  EXPECT_EQ(SplitListWords("\"open end"), (Words{"open end"}));
  EXPECT_EQ(SplitListWords("a\"b c"), (Words{"a\"b", "c"}));
  EXPECT_EQ(SplitListWords(""), Words{});
}

TEST(ListWordTest, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(ListWord("a.dat"), "a.dat");
  EXPECT_EQ(ListWord("..\\x\\f.dat"), "..\\x\\f.dat");
  EXPECT_EQ(ListWord("my pattern.dat"), "\"my pattern.dat\"");
  // Tabs and embedded quotes are dropped, and a word with a blank, an empty word or a word
  // starting with a quote is quoted.
  EXPECT_EQ(ListWord("tab\there"), "tabhere");
  EXPECT_EQ(ListWord(""), "\"\"");
  EXPECT_EQ(ListWord("\"odd"), "\"odd\"");
  EXPECT_EQ(ListWord("say \"hi\""), "\"say hi\"");
  // What is written reads back as the same word.
  for (const char* name : {"a b", "x", "{[a.s] - [b.s]}", "C:\\Program Files\\p.dat"}) {
    std::string line = ListWord(name) + " 1";
    const std::vector<std::string> words = SplitListWords(line);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], name);
  }
}
}  // namespace
