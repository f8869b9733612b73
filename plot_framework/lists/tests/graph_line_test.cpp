/*
 * Tests the parsing and writing of one graph line of a list: the data file, the legend, the draw
 * flag and four numbers. The cases show which of the line forms is read and what a partly read
 * line yields. They also show how names with blanks are quoted and which names count as
 * expressions in braces.
 */
#include "plot_framework/lists/graph_line.h"

#include <gtest/gtest.h>

#include <string>

#include "plot_framework/lists/list_line.h"

using namespace kor;

namespace {
// One parse case: the input text and the fields and completeness flag expected from it.
struct LineCase {
  std::string text;
  std::string tfile;
  std::string name;
  int drawFlag;
  int input1, mod1, input2, mod2;
  bool whole;  // every word read
};

// A line that fits no form in full still gives a GraphLine, with whole false; "a.dat 1 2 x 4"
// keeps the file name as legend and all numbers at 1.
TEST(ParseGraphLineTest, FourFormsTheFirstFullOneWins) {
  const LineCase cases[] = {
      {"a.dat", "a.dat", "a.dat", 1, 1, 1, 1, 1, true},
      {"a.dat 0 1 1 1", "a.dat", "a.dat", 1, 0, 1, 1, 1, true},
      {"a.dat Pattern_A 1 1 5 7 -3", "a.dat", "Pattern_A", 1, 1, 5, 7, -3, true},
      {"a.dat Pattern_A 0 2 3 4 5", "a.dat", "Pattern_A", 0, 2, 3, 4, 5, true},
      {"a.dat Pattern_A 2 3 4 5", "a.dat", "Pattern_A", 1, 2, 3, 4, 5, true},
      {"a.dat Pattern_A", "a.dat", "a.dat", 1, 1, 1, 1, 1, false},
      {"a.dat 1 2 x 4", "a.dat", "a.dat", 1, 1, 1, 1, 1, false},
      {"a.dat Pattern_A 1 1 1 1 1 extra", "a.dat", "Pattern_A", 1, 1, 1, 1, 1, false},
      {"\"my pattern.dat\" \"my legend\" 1 2 3 4 5", "my pattern.dat", "my legend", 1, 2, 3, 4, 5,
       true},
      {"a.dat b 1 99999999999 1 1 1", "a.dat", "a.dat", 1, 1, 1, 1, 1, false},
      // A legend holding a blank, unquoted: only the last form reads it.
      {"a.s S21 dB 1 2 1 1 1", "a.s", "a.s", 1, 1, 1, 1, 1, false},
      {"a.s \"S21 dB\" 1 2 1 1 1", "a.s", "S21 dB", 1, 2, 1, 1, 1, true},
      {"a.s 2 1 1 1 x", "a.s", "a.s", 1, 2, 1, 1, 1, false},
  };
  for (const LineCase& c : cases) {
    std::string text = c.text;
    CleanListLine(text);
    // Starting with the opposite of the expected value proves that ParseGraphLine sets the flag
    // itself.
    bool whole = !c.whole;
    const std::optional<GraphLine> line = ParseGraphLine(text, &whole);
    ASSERT_TRUE(line) << c.text;
    EXPECT_EQ(whole, c.whole) << c.text;
    EXPECT_EQ(line->TFileName, c.tfile) << c.text;
    EXPECT_EQ(line->GraphicsName, c.name) << c.text;
    EXPECT_EQ(line->DrawFlag, c.drawFlag) << c.text;
    EXPECT_EQ(line->numbers.Input1, c.input1) << c.text;
    EXPECT_EQ(line->numbers.Mod1, c.mod1) << c.text;
    EXPECT_EQ(line->numbers.Input2, c.input2) << c.text;
    EXPECT_EQ(line->numbers.Mod2, c.mod2) << c.text;
  }
  // An empty line yields no GraphLine at all.
  EXPECT_FALSE(ParseGraphLine(""));
}

TEST(FormatGraphLineTest, NamesWithBlanksAreQuoted) {
  // Default numbers ({}) are written as "1 1 1 1" after the draw flag.
  EXPECT_EQ(FormatGraphLine({"a.dat", "A", 0, {1, 2, 3, 4}}), "a.dat A 0 1 2 3 4");
  EXPECT_EQ(FormatGraphLine({"my pattern.dat", "my pattern.dat", 1, {}}),
            "\"my pattern.dat\" \"my pattern.dat\" 1 1 1 1 1");
}

// A name counts as an expression only when it begins with '{' and ends with '}'; "{}" qualifies, a
// lone "{" does not.
TEST(IsExpressionNameTest, BracesAtBothEnds) {
  EXPECT_TRUE(IsExpressionName("{[a.s]}"));
  EXPECT_TRUE(IsExpressionName("{}"));
  EXPECT_FALSE(IsExpressionName("{"));
  EXPECT_FALSE(IsExpressionName("{[a.s]"));
  EXPECT_FALSE(IsExpressionName("a.dat"));
  EXPECT_FALSE(IsExpressionName(""));
}
}  // namespace
