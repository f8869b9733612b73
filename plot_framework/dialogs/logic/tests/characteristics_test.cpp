// The Characteristics dialog's rows against a list document: what the rows
// show, and the graph lines the list holds after OK, read from the saved file.

#include "plot_framework/dialogs/logic/characteristics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "plot_framework/lists/tests/list_test_fixture.h"

namespace {

class CharacteristicsTest : public ListTest {
 protected:
  std::unique_ptr<GraphListDocument> OpenWith(GraphListFlavour flavour, const std::string& path) {
    auto doc = std::make_unique<GraphListDocument>(std::move(flavour), profile_);
    doc->SetPathName(path);
    doc->ReadParameters();
    doc->ReloadAll();
    return doc;
  }
  std::unique_ptr<GraphListDocument> OpenKeyed(const std::string& path) {
    return OpenWith(test_support::KeyedListFlavour(
                        [this] { return std::make_unique<TableLoader>(&log_, true); }),
                    path);
  }
  // OK as the view applies it: rows into graphs, save, reload.
  static void ApplyAndReload(const CharacteristicsRecord& record, DialogForm form,
                             GraphListDocument& doc) {
    ApplyCharacteristics(record, form, doc);
    ASSERT_EQ(doc.SaveParameters(), 0);
    doc.ReloadAll();
  }
  // The graph lines of a saved list: the lines after the four header lines.
  std::vector<std::string> GraphLinesOf(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = Read(path);
    size_t start = text.find("!KeyedFileName");
    if (start == std::string::npos) start = text.find("!FileName");
    start = text.find("\r\n", start) + 2;
    for (size_t end = text.find("\r\n", start); end != std::string::npos;
         start = end + 2, end = text.find("\r\n", start)) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
};

TEST_F(CharacteristicsTest, SMatrixRowsBecomeGraphLinesAndEmptyRowsDrop) {
  std::string list = "#KEYEDLIST\n";
  for (int k = 1; k <= 5; ++k) {
    Write("f" + std::to_string(k) + ".s", kThreePoints);
    list += "f" + std::to_string(k) + ".s G" + std::to_string(k) + " 1 1 1 1 1\n";
  }
  Write("l.kyd", list);
  auto doc = OpenKeyed(Path("l.kyd"));
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  EXPECT_EQ(record.documentName, Path("l.kyd"));
  EXPECT_EQ(record.rows[4].fileName, "f5.s");
  EXPECT_EQ(record.rows[5].fileName, "");
  record.rows[1].fileName.clear();  // graph 2 goes
  record.rows[0].numbers = {2, 1, 1, 1};
  record.rows[0].graphName = "A";
  record.rows[3].visible = 0;
  record.rows[7] = {"f1.s", "again", 1, 1, {1, 1, 2, 1}};  // a new graph after a gap
  ApplyAndReload(record, DialogForm::kSMatrix, *doc);
  EXPECT_EQ(GraphLinesOf(Path("l.kyd")),
            (std::vector<std::string>{"f1.s A 1 2 1 1 1", "f3.s G3 1 1 1 1 1", "f4.s G4 0 1 1 1 1",
                                      "f5.s G5 1 1 1 1 1", "f1.s again 1 1 1 2 1"}));
  ASSERT_EQ(doc->GraphCount(), 5);
  EXPECT_EQ(doc->Graph(0).Input1, 2);
  EXPECT_EQ(doc->Graph(4).PointCount(), 3);
}

// A graph whose file failed shows its error in the row; OK with the row as
// it stands keeps the name the list gave it, a name typed over it wins.
TEST_F(CharacteristicsTest, ARowShowingAnErrorKeepsTheListsName) {
  Write("l.kyd", "#KEYEDLIST\nmissing.s Typed 1 1 1 1 1\ngone.s Other 1 1 1 1 1\n");
  auto doc = OpenKeyed(Path("l.kyd"));
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  EXPECT_EQ(record.rows[0].graphName.rfind("Error_when_read_missing.s", 0), 0u);
  record.rows[1].graphName = "Renamed";
  ApplyAndReload(record, DialogForm::kSMatrix, *doc);
  EXPECT_EQ(GraphLinesOf(Path("l.kyd")),
            (std::vector<std::string>{"missing.s Typed 1 1 1 1 1", "gone.s Renamed 1 1 1 1 1"}));
}

// An error text longer than a cell (two long paths) is cut to the cell, at
// a character's start, and still keeps the list's name on OK.
TEST_F(CharacteristicsTest, AnErrorLongerThanACellIsCutToIt) {
  const std::string reason =
      std::string(280, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(50, 'y');
  Write("bad.s", "FAIL " + reason + "\n");
  Write("l.kyd", "#KEYEDLIST\nbad.s Typed 1 1 1 1 1\n");
  auto doc = OpenKeyed(Path("l.kyd"));
  const std::string& error = doc->Graph(0).GraphicsName;
  ASSERT_GT(error.size(), 300u);
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  const std::string& cell = record.rows[0].graphName;
  // "Error_when_read_bad.s:_" is 23 bytes: 277 'x' fit, the three 'é' do not.
  EXPECT_EQ(cell, error.substr(0, 300));
  EXPECT_EQ(cell.size(), 300u);
  Write("bad.s", "FAIL " + std::string(276, 'x') + "\xC3\xA9\xC3\xA9\n");
  doc->ReloadAll();
  record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  EXPECT_EQ(record.rows[0].graphName, doc->Graph(0).GraphicsName.substr(0, 299));  // no half é
  ApplyAndReload(record, DialogForm::kSMatrix, *doc);
  EXPECT_EQ(GraphLinesOf(Path("l.kyd")), (std::vector<std::string>{"bad.s Typed 1 1 1 1 1"}));
}

TEST_F(CharacteristicsTest, GraphsAfterTheTwentiethKeepTheirLines) {
  Write("a.s", kThreePoints);
  std::string list = "#KEYEDLIST\n";
  std::vector<std::string> tail;
  for (int k = 1; k <= 25; ++k) {
    const std::string line = "a.s G" + std::to_string(k) + " " + std::to_string(k % 2) + " " +
                             std::to_string(k) + " 1 " + std::to_string(k + 1) + " 1";
    list += line + "\n";
    if (k > 20) tail.push_back(line);
  }
  Write("l.kyd", list);
  auto doc = OpenKeyed(Path("l.kyd"));
  ASSERT_EQ(doc->GraphCount(), 25);
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  EXPECT_EQ(record.rows[19].graphName, "G20");
  record.rows[0].graphName = "First";
  ApplyCharacteristics(record, DialogForm::kSMatrix, *doc);
  ASSERT_EQ(doc->SaveParameters(), 0);
  const std::vector<std::string> lines = GraphLinesOf(Path("l.kyd"));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "a.s First 1 1 1 2 1");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 20, lines.end()), tail);
}

TEST_F(CharacteristicsTest, EmptyingEveryRowLeavesNoGraph) {
  Write("a.s", kThreePoints);
  Write("l.kyd", "#KEYEDLIST\na.s A 1 1 1 1 1\na.s B 1 1 1 1 1\n");
  auto doc = OpenKeyed(Path("l.kyd"));
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  for (CharacteristicsRow& row : record.rows) row.fileName.clear();
  ApplyAndReload(record, DialogForm::kSMatrix, *doc);
  EXPECT_TRUE(GraphLinesOf(Path("l.kyd")).empty());
  EXPECT_EQ(doc->GraphCount(), 0);
  EXPECT_EQ(doc->ErrorText(), "number of graphic = 0");
}

TEST_F(CharacteristicsTest, PatternRowsCarryReduceAsTheSectorFlag) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 3 0 1 0\na.dat B 0 1 1 1 1\n");
  auto doc = OpenWith(Flavour(), Path("l.agl"));
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kPattern);
  EXPECT_EQ(record.rows[0].reduce, 0);
  EXPECT_EQ(record.rows[1].reduce, 1);
  EXPECT_EQ(record.rows[1].visible, 0);
  record.rows[0].reduce = 1;
  record.rows[1].reduce = 0;
  record.rows[1].visible = 1;
  ApplyCharacteristics(record, DialogForm::kPattern, *doc);
  ASSERT_EQ(doc->SaveParameters(), 0);
  // The other numbers are those of a fresh style slot until the load
  // clamps them.
  EXPECT_EQ(GraphLinesOf(Path("l.agl")),
            (std::vector<std::string>{"a.dat A 1 0 1 0 0", "a.dat B 1 0 0 0 0"}));
  doc->ReloadAll();
  ASSERT_EQ(doc->SaveParameters(), 0);
  EXPECT_EQ(GraphLinesOf(Path("l.agl")),
            (std::vector<std::string>{"a.dat A 1 1 1 1 0", "a.dat B 1 1 0 1 0"}));
}

// Until the reload after the save, the graphs stay as they were: a row
// left alone keeps its graph whole (its line byte for byte, numbers a
// changed pattern row would take anew included), a renamed one its points
// and style; a row given another file has no points until it is read.
TEST_F(CharacteristicsTest, GraphsKeepTheirDataThroughOk) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 2 3 0 1 0\na.dat B 1 1 1 1 1\nb.dat C 1 1 1 1 1\n");
  auto doc = OpenWith(Flavour(), Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 3);
  std::vector<GraphStyle> styles;
  for (int k = 0; k < 3; ++k) {
    doc->Graph(k).Style.Color = static_cast<ColorRef>(0x10 + k);
    styles.push_back(doc->Graph(k).Style);
  }
  const GraphNumbers read = doc->Graph(0).Numbers();
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kPattern);
  record.rows[1].graphName = "Renamed";
  record.rows[2].fileName = "a.dat";
  ApplyCharacteristics(record, DialogForm::kPattern, *doc);
  ASSERT_EQ(doc->GraphCount(), 3);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  EXPECT_EQ(doc->Graph(0).Numbers(), read);
  EXPECT_EQ(doc->Graph(1).PointCount(), 3);
  EXPECT_EQ(doc->Graph(1).GraphicsName, "Renamed");
  EXPECT_EQ(doc->Graph(2).PointCount(), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(doc->Graph(k).Style.Color, styles[k].Color) << k;
  ASSERT_EQ(doc->SaveParameters(), 0);
  EXPECT_EQ(GraphLinesOf(Path("l.agl")),
            (std::vector<std::string>{"a.dat A 2 3 0 1 0", "a.dat Renamed 1 0 1 0 0",
                                      "a.dat C 1 0 1 0 0"}));
}

// OK after another program wrote the list (while the dialog was open, or
// before it opened without the document noticing): the list is read again
// and only what the user changed in the rows goes onto it; each case edits
// the rows of "a A", "b B", "c C" and rewrites the list on disk meanwhile.
TEST_F(CharacteristicsTest, OkAppliesTheUsersChangesToTheListAsReadAgain) {
  for (const char* name : {"a.s", "b.s", "c.s", "d.s", "n.s"}) Write(name, kThreePoints);
  const std::string head = "#KEYEDLIST\n";
  const std::string opened = "a.s A 1 1 1 1 1\nb.s B 1 1 1 1 1\nc.s C 1 1 1 1 1\n";
  struct Case {
    const char* what;
    std::string onDisk;  // graph lines another program wrote
    std::function<void(CharacteristicsRecord&)> edit;
    std::vector<std::string> saved;
  };
  const Case cases[] = {
      {"a line appended, a name typed",
       opened + "d.s D 1 1 1 1 1\n",
       [](CharacteristicsRecord& r) { r.rows[1].graphName = "Typed"; },
       {"a.s A 1 1 1 1 1", "b.s Typed 1 1 1 1 1", "c.s C 1 1 1 1 1", "d.s D 1 1 1 1 1"}},
      {"a line appended, nothing changed",
       opened + "d.s D 1 1 1 1 1\n",
       [](CharacteristicsRecord&) {},
       {"a.s A 1 1 1 1 1", "b.s B 1 1 1 1 1", "c.s C 1 1 1 1 1", "d.s D 1 1 1 1 1"}},
      {"a line put in front, a row removed",
       "d.s D 1 1 1 1 1\n" + opened,
       [](CharacteristicsRecord& r) { r.rows[0].fileName.clear(); },
       {"d.s D 1 1 1 1 1", "b.s B 1 1 1 1 1", "c.s C 1 1 1 1 1"}},
      {"a line appended, a row filled",
       opened + "d.s D 1 1 1 1 1\n",
       [](CharacteristicsRecord& r) {
         r.rows[3].fileName = "n.s";
         r.rows[3].graphName = "N";
       },
       {"a.s A 1 1 1 1 1", "b.s B 1 1 1 1 1", "c.s C 1 1 1 1 1", "n.s N 1 1 1 1 1",
        "d.s D 1 1 1 1 1"}},
      {"the other program changed the row the user changed: both stay",
       "a.s A 1 1 1 1 1\nb.s Theirs 0 1 1 1 1\nc.s C 1 1 1 1 1\n",
       [](CharacteristicsRecord& r) { r.rows[1].graphName = "Mine"; },
       {"a.s A 1 1 1 1 1", "b.s Mine 1 1 1 1 1", "b.s Theirs 0 1 1 1 1", "c.s C 1 1 1 1 1"}},
      {"the other program removed a line the user left alone",
       "a.s A 1 1 1 1 1\nc.s C 1 1 1 1 1\n",
       [](CharacteristicsRecord& r) { r.rows[2].graphName = "Mine"; },
       {"a.s A 1 1 1 1 1", "c.s Mine 1 1 1 1 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("l.kyd", head + opened);
    auto doc = OpenKeyed(Path("l.kyd"));
    const CharacteristicsStart start = StartCharacteristics(*doc, DialogForm::kSMatrix);
    CharacteristicsRecord record = start.record;
    c.edit(record);
    // Written as an editor does, beside the list and renamed over it.
    Write("l.kyd.new", head + c.onDisk);
    ASSERT_EQ(std::rename(Path("l.kyd.new").c_str(), Path("l.kyd").c_str()), 0);
    ASSERT_TRUE(doc->ListChangedOnDisk());
    doc->ReloadAll();
    ApplyCharacteristicsChanges(start, record, DialogForm::kSMatrix, *doc);
    ASSERT_EQ(doc->SaveParameters(), 0);
    EXPECT_EQ(GraphLinesOf(Path("l.kyd")), c.saved);
  }
}

// The dialog opened again before the list was read back after an OK (the
// row still carries the numbers the user's pattern row gave, which a read
// puts into the reader's range): after another program wrote the list, the
// row is still found on it and renamed, not added a second time.
TEST_F(CharacteristicsTest, ARowIsFoundOnTheListWhateverNumbersTheReadSettled) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  auto doc = OpenWith(Flavour(), Path("l.agl"));
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kPattern);
  record.rows[0].graphName = "First";
  ApplyCharacteristics(record, DialogForm::kPattern, *doc);
  ASSERT_EQ(doc->SaveParameters(), 0);
  const CharacteristicsStart start = StartCharacteristics(*doc, DialogForm::kPattern);
  record = start.record;
  record.rows[0].graphName = "Second";
  Write("l.agl.new", Read(Path("l.agl")) + "b.dat B 1 1 1 1 1\r\n");
  ASSERT_EQ(std::rename(Path("l.agl.new").c_str(), Path("l.agl").c_str()), 0);
  doc->ReloadAll();
  ApplyCharacteristicsChanges(start, record, DialogForm::kPattern, *doc);
  ASSERT_EQ(doc->SaveParameters(), 0);
  EXPECT_EQ(GraphLinesOf(Path("l.agl")),
            (std::vector<std::string>{"a.dat Second 1 0 1 0 0", "b.dat B 1 1 1 1 1"}));
}

// A note at the end of a graph line goes with its graph when a row above
// it is removed.
TEST_F(CharacteristicsTest, ANoteAtTheEndOfALineStaysWithItsGraph) {
  Write("a.s", kThreePoints);
  Write("b.s", kThreePoints);
  Write("l.kyd", "#KEYEDLIST\na.s A 1 1 1 1 1 ! first\nb.s B 1 1 1 1 1   !  second note \n");
  auto doc = OpenKeyed(Path("l.kyd"));
  CharacteristicsRecord record = CharacteristicsFromDocument(*doc, DialogForm::kSMatrix);
  record.rows[0].fileName.clear();
  record.rows[1].graphName = "Renamed";
  ApplyAndReload(record, DialogForm::kSMatrix, *doc);
  EXPECT_EQ(GraphLinesOf(Path("l.kyd")),
            (std::vector<std::string>{"b.s Renamed 1 1 1 1 1 !  second note"}));
}

}  // namespace
