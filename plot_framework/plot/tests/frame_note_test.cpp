// The frame's note laid out with a width of ten units a character, so every
// line break is worked out by hand.

#include "plot_framework/plot/frame_note.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_framework/plot/plot_transform.h"

using namespace kor;

namespace {

// Ten units a character; a UTF-8 character counts once.
int TenUnitsACharacter(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "\xc3\xa4" is one character
  // and 10 units, so every width in the cases is ten times a character count.
  int characters = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return 10 * characters;
}

// 38 characters, 380 units: it fits a 400-wide frame on one line.
const std::string kOutside = "outside the view; double-click for all";
const std::string kNoValue = "no finite value";
// Exactly 400 units: it stays whole at width 500 and must be shortened at 200.
const std::string kName40 = "a_result_file_name_of_forty_characters.s";

using Lines = std::vector<std::string>;

// One layout: the graphs in legend order, the frame width in units, the most lines allowed, and
// the lines expected.
struct LayoutCase {
  const char* what;
  std::vector<SilentGraph> graphs;
  int maxWidth;
  int maxLines;
  Lines expected;
};

class FrameNoteLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(FrameNoteLayout, LinesAsWorkedOut) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(FrameNoteLines(c.graphs, TenUnitsACharacter, c.maxWidth, c.maxLines), c.expected)
      << c.what;
}

// Worked breaks at 170: "outside the view;" is 17 characters, exactly 170, and "double-click for"
// is 160, which " all" would push to 200. At 200 the shortened name "a_result_...acters.s" has 9 +
// 3 + 8 = 20 characters, exactly the width. With maxLines 3, four names and their note would need
// five lines, so the names become "4 graphs". The last counted case expects four lines although
// maxLines is 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameNoteLayout,
    testing::Values(
        LayoutCase{"one graph, room enough",
                   {{"b.tab - 1 1 1 1", kOutside}},
                   400,
                   10,
                   {"b.tab - 1 1 1 1", kOutside}},
        LayoutCase{"a narrow frame wraps the note at its blanks, never inside a word",
                   {{"b.tab - 1 1 1 1", kOutside}},
                   170,
                   10,
                   {"b.tab - 1 1 1 1", "outside the view;", "double-click for", "all"}},
        LayoutCase{"a word wider than the frame stays whole on its line",
                   {{"b.tab", kOutside}},
                   100,
                   10,
                   {"b.tab", "outside", "the view;", "double-click", "for all"}},
        LayoutCase{
            "a name of 40 characters is shortened in its middle, its ends kept",
            {{kName40 + " - 1 1 1 1", kOutside}},
            200,
            10,
            {"a_result_...acters.s", "- 1 1 1 1", "outside the view;", "double-click for all"}},
        LayoutCase{"a name of 40 characters that fits stays whole",
                   {{kName40 + " - 1 1 1 1", kOutside}},
                   500,
                   10,
                   {kName40 + " - 1 1 1 1", kOutside}},
        LayoutCase{"graphs of one note named one after another, the note once",
                   {{"a.s - 1 1 1 1", kOutside}, {"a.s - 2 1 1 1", kOutside}},
                   400,
                   10,
                   {"a.s - 1 1 1 1", "a.s - 2 1 1 1", kOutside}},
        LayoutCase{
            "each note after its own graphs, in the legend's order",
            {{"a.s - 1 1 1 1", kOutside}, {"n.s - 1 1 1 1", kNoValue}, {"a.s - 2 1 1 1", kOutside}},
            400,
            10,
            {"a.s - 1 1 1 1", "a.s - 2 1 1 1", kOutside, "n.s - 1 1 1 1", kNoValue}},
        LayoutCase{"names beyond the frame's lines: the graphs are counted",
                   {{"a.s - 1 1 1 1", kOutside},
                    {"a.s - 2 1 1 1", kOutside},
                    {"a.s - 3 1 1 1", kOutside},
                    {"a.s - 4 1 1 1", kOutside}},
                   400,
                   3,
                   {"4 graphs", kOutside}},
        LayoutCase{"a note of one graph keeps its name while the others are counted",
                   {{"a.s - 1 1 1 1", kOutside},
                    {"a.s - 2 1 1 1", kOutside},
                    {"a.s - 3 1 1 1", kOutside},
                    {"n.s - 1 1 1 1", kNoValue}},
                   400,
                   4,
                   {"3 graphs", kOutside, "n.s - 1 1 1 1", kNoValue}},
        LayoutCase{
            "too few lines even then: every note counts its graphs",
            {{"a.s - 1 1 1 1", kOutside}, {"a.s - 2 1 1 1", kOutside}, {"n.s - 1 1 1 1", kNoValue}},
            400,
            3,
            {"2 graphs", kOutside, "1 graph", kNoValue}},
        LayoutCase{"no graph, no line", {}, 400, 10, {}}));

// Seven two-byte characters plus ".s" are nine characters, 90 units. The expected "ää...s" is 2 +
// 3 + 1 = 6 characters, exactly the 60 allowed.
TEST(FrameNoteLayout, AShortenedNameKeepsItsCharactersWhole) {
  // Two bytes a character: a cut between them would show a broken glyph.
  const std::string name = "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4.s";
  const Lines lines = WrapWords(name, TenUnitsACharacter, 60, true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "\xc3\xa4\xc3\xa4...s");
  // Measured with the same function the layout was given, so the returned line must itself fit in
  // 60.
  EXPECT_LE(TenUnitsACharacter(lines[0]), 60);
}

TEST(FrameNoteLayout, NoRoomForAnyCharacterLeavesTheMark) {
  // At width 5 no character fits, since each takes 10. The expected line is the 30-unit mark
  // alone, wider than the limit.
  EXPECT_EQ(WrapWords("abcdef", TenUnitsACharacter, 5, true), Lines{"..."});
}

// The legend text before its note, the note appended to it, whether SilentGraphOf should accept
// the result, and the name and words then expected.
struct LegendCase {
  const char* legend;
  const char* note;
  bool silent;
  const char* name;
  const char* words;
};

class SilentGraphLegend : public testing::TestWithParam<LegendCase> {};

TEST_P(SilentGraphLegend, NameAndWordsFromTheLegend) {
  const LegendCase& c = GetParam();
  // The legend under test always ends with the very note that is passed beside it.
  const std::string legend = std::string(c.legend) + c.note;
  SilentGraph graph;
  ASSERT_EQ(SilentGraphOf(legend, c.note, graph), c.silent) << legend;
  // For a legend that is not silent, the filled graph is not checked.
  if (!c.silent) return;
  EXPECT_EQ(graph.name, c.name);
  EXPECT_EQ(graph.note, c.words);
}

// Only the first dash and any blanks after it are dropped: "- -odd.s" keeps its own dash, and
// "-w8.DAT" with no blank keeps the rest whole. An empty note gives false.
INSTANTIATE_TEST_SUITE_P(
    Legends, SilentGraphLegend,
    testing::Values(LegendCase{"- b.tab - 1 1 1 1", kOutsideViewNote, true, "b.tab - 1 1 1 1",
                               "outside the view; double-click for all"},
                    LegendCase{"- NOVAL - 1 1 1 1", kNoFiniteValueNote, true, "NOVAL - 1 1 1 1",
                               "no finite value"},
                    LegendCase{"-w8.DAT; Knd =  10.85dB; Kip =    1;", kOutsideViewNote, true,
                               "w8.DAT; Knd =  10.85dB; Kip =    1;",
                               "outside the view; double-click for all"},
                    LegendCase{"- -odd.s - 1 1 1 1", kOutsideViewNote, true, "-odd.s - 1 1 1 1",
                               "outside the view; double-click for all"},
                    LegendCase{"- drawn.s - 1 1 1 1", "", false, "", ""}));

}  // namespace
