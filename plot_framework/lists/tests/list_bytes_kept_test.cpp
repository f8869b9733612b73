// A save writes anew only the lines it changes: every other line of the
// list keeps its bytes (a note behind the signature, blanks and digits a
// writer of its own would not use, a graph line read only in part, a
// byte-order mark in front).

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "list_test_fixture.h"

namespace {

using Lines = std::vector<std::string>;
// Line edits: each line equal to first becomes second; a first of "" adds
// second at the end.
using LineEdits = std::vector<std::pair<std::string, std::string>>;

Lines SplitCrLf(const std::string& text) {
  Lines lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "a line without its CR LF";
  return lines;
}

std::string JoinCrLf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

Lines Edited(Lines lines, const LineEdits& edits) {
  for (const auto& [from, to] : edits) {
    if (from.empty()) {
      lines.push_back(to);
      continue;
    }
    const auto found = std::find(lines.begin(), lines.end(), from);
    EXPECT_NE(found, lines.end()) << from;
    if (found != lines.end()) *found = to;
  }
  return lines;
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

class ListBytesKept : public ListTest {
 protected:
  // The list as the program writes it for one graph "a.dat A 1 1 1 1 1"
  // with the default keys.
  Lines ProgramsOwnList() {
    Write("a.dat", kThreePoints);
    Write("own.agl", "#ANGLELIST\r\na.dat A 1 1 1 1 1\r\n");
    EXPECT_EQ(Open(Path("own.agl"))->SaveParameters(), 0);
    Lines lines = SplitCrLf(Read(Path("own.agl")));
    // The same list under the name the cases use.
    for (std::string& line : lines)
      if (line == "!file name : " + Path("own.agl")) line = "!file name : " + Path("l.agl");
    return lines;
  }
};

struct KeptCase {
  const char* name;
  LineEdits list;  // the program's own list made into the case's
  bool byteOrderMark;
  std::function<void(GraphListDocument&)> change;  // what the save changes
  LineEdits saved;                                 // the list's lines the save changes
};

TEST_F(ListBytesKept, EveryLineTheSaveDoesNotChangeKeepsItsBytes) {
  const auto setXmin = [](GraphListDocument& doc) { doc.Parameters().Xmin = 7; };
  const KeptCase cases[] = {
      {"a note behind the signature",
       {{"#ANGLELIST", "#ANGLELIST ! kept for the team"}},
       false,
       setXmin,
       {{"#Xmin 1", "#Xmin 7"}}},
      {"a legend holding a blank, read in part",
       {{"", "a.dat S21 dB 1 2 1 1 1"}},
       false,
       setXmin,
       {{"#Xmin 1", "#Xmin 7"}}},
      {"blanks, a tab and a note in a graph line",
       {{"a.dat A 1 1 1 1 1", "  a.dat   A\t1 1 1 1 1   ! port 1 "}},
       false,
       setXmin,
       {{"#Xmin 1", "#Xmin 7"}}},
      {"keys giving the values held, in other digits and blanks",
       {{"#Xmax 10", "#Xmax 10.0"},
        {"#Ymin 1", "#Ymin   1 ! floor"},
        {"#nYType 0", "#nYType 00"},
        {"#Xmin 1", "#Xmin 1.0 ! was"},
        {"#EditorFileName xdg-open",
         "#EditorFileName  my\xB5"
         "editor"}},
       false,
       setXmin,
       {{"#Xmin 1.0 ! was", "#Xmin 7 ! was"}}},
      {"text behind the signature without a note mark",
       {{"#ANGLELIST", "#ANGLELIST from the bench of room 4"}},
       false,
       setXmin,
       {{"#Xmin 1", "#Xmin 7"}}},
      // A one-value markers key leaves the thinning to the profile's
      // mirror, which every save writes: these cases run in this order.
      {"the one-value markers key, as a list made for a data file has it",
       {{"#PointDrawFlag 0; 1;", "#PointDrawFlag 0"}},
       false,
       setXmin,
       {{"#Xmin 1", "#Xmin 7"}}},
      {"the one-value markers key whose markers the program changes",
       {{"#PointDrawFlag 0; 1;", "#PointDrawFlag 0"}},
       false,
       [](GraphListDocument& doc) { doc.Parameters().DrawPoint = 1; },
       {{"#PointDrawFlag 0", "#PointDrawFlag 1; 1;"}}},
      {"the one-value markers key whose thinning the program changes",
       {{"#PointDrawFlag 0; 1;", "#PointDrawFlag 0 ! markers"}},
       false,
       [](GraphListDocument& doc) { doc.Parameters().Reduct = 0; },
       {{"#PointDrawFlag 0 ! markers", "#PointDrawFlag 0; 0; ! markers"}}},
      {"a byte-order mark in front", {}, true, setXmin, {{"#Xmin 1", "#Xmin 7"}}},
      {"numbers the read puts into range are the save's change",
       {{"a.dat A 1 1 1 1 1", "a.dat  A 1 1 5 7 -3"}},
       false,
       nullptr,
       {{"a.dat  A 1 1 5 7 -3", "a.dat A 1 1 1 1 0"}}},
      {"a line read in part whose graph the program changes",
       {{"a.dat A 1 1 1 1 1", "a.dat  S21 dB 1 2 1 1 1"}},
       false,
       [](GraphListDocument& doc) { doc.Graph(0).DrawFlag = 0; },
       {{"a.dat  S21 dB 1 2 1 1 1", "a.dat a.dat 0 1 1 1 1"}}},
  };
  const Lines own = ProgramsOwnList();
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines listed = Edited(own, c.list);
    const std::string mark = c.byteOrderMark ? kByteOrderMark : "";
    Write("l.agl", mark + JoinCrLf(listed));
    auto doc = Open(Path("l.agl"));
    ASSERT_EQ(doc->ErrorText(), "");
    ASSERT_GE(doc->GraphCount(), 1);
    EXPECT_EQ(doc->Graph(0).PointCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(Path("l.$gl"))) << "a spare list was made";
    if (c.change) c.change(*doc);
    ASSERT_EQ(doc->SaveParameters(), 0);
    const std::string expected = mark + JoinCrLf(Edited(listed, c.saved));
    EXPECT_EQ(Read(Path("l.agl")), expected);
    // Read again and saved with no change, the list stays as it is.
    ASSERT_EQ(Open(Path("l.agl"))->SaveParameters(), 0);
    EXPECT_EQ(Read(Path("l.agl")), expected);
  }
}

// The graph lines a form read only in part are named by their line in the
// list; the first one is shown as the list gives it (cleaned).
TEST_F(ListBytesKept, LinesReadInPartAreNamed) {
  Write("a.dat", kThreePoints);
  struct Case {
    const char* list;
    const char* notice;
  };
  const Case cases[] = {
      {"#ANGLELIST\r\na.dat A 1 1 1 1 1\r\n\"a.dat\" \"S21 dB\" 1 1 1 1 1\r\n", ""},
      {"#ANGLELIST\r\n#Xmin 1\r\na.dat A 1 1 1 1 1\r\na.dat S21   dB 1 2 1 1 1 ! note\r\n",
       "List line 4 was read in part: a.dat S21 dB 1 2 1 1 1"},
      {"#ANGLELIST\r\na.dat A\r\n! between\r\na.dat B 1 1 1 1 1 x\r\na.dat 2 1 1 1\r\n"
       "a.dat C 1 1 x 1 1\r\n",
       "List lines 2, 4, 6 were read in part; line 2: a.dat A"},
      {"#ANGLELIST\r\na.dat 1\r\na.dat 2\r\na.dat 3\r\na.dat 4\r\na.dat 5\r\na.dat 6\r\na.dat "
       "7\r\n",
       "List lines 2, 3, 4, 5, 6 and 2 more were read in part; line 2: a.dat 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Write("l.agl", c.list);
    EXPECT_EQ(Open(Path("l.agl"))->PartlyReadNotice(), c.notice);
  }
}

}  // namespace
