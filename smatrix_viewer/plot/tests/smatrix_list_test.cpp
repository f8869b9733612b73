// The S-matrix readers inside a ".soc" list: element numbers clamped by the
// reader and kept only after a good read, the override in front of a name,
// and Save As with an override. Binary files come from the independent
// encoder of the S-matrix library's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/settings_store.h"
#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/tests/open_list.h"
#include "smatrix_viewer/plot/smatrix_graph_loader.h"
#include "smatrix_viewer/readers/tests/reader_test_files.h"

using namespace kor;

namespace {

class SMatrixList : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = smatrix_test::ScratchDir();
    // Two records at 1 and 2 GHz, two ports, port 2 with two modes: D = 3.
    reader_test::WriteFile(dir_, "a.s",
                           reader_test::BinaryImage({reader_test::MakeRecord(1e9, {1, 2}, 3, 1),
                                                     reader_test::MakeRecord(2e9, {1, 2}, 3, 2)}));
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::unique_ptr<GraphListDocument> Open(const std::string& name) {
    return OpenListDocument(SMatrixListFlavour(), profile_, Path(name));
  }
  std::string dir_;
  platform::MemorySettingsStore profile_;
};

// S(2,2;1,1) is row index 2, column 0 of the 3 x 3 matrix: entry 6.
TEST_F(SMatrixList, TheGraphPlotsItsElementAgainstFrequencyInHertz) {
  Write("l.soc", "#KORPLOT\na.s A 1 2 2 1 1\n");
  auto doc = Open("l.soc");
  ASSERT_EQ(doc->ErrorText(), "");
  const GraphRecord& graph = doc->Graph(0);
  ASSERT_EQ(graph.PointCount(), 2);
  EXPECT_EQ(graph.XValues, (std::vector<double>{1e9, 2e9}));
  EXPECT_EQ(graph.YValues[0].re, reader_test::Entry(1, 6).real());
  EXPECT_EQ(graph.YValues[1].im, reader_test::Entry(2, 6).imag());
  EXPECT_EQ(graph.DataPath, Path("a.s"));
}

TEST_F(SMatrixList, ClampedNumbersAreKeptAfterAGoodReadOnly) {
  Write("l.soc", "#KORPLOT\na.s A 1 5 0 1 1\nmissing.s M 1 0 0 0 0\na.s B 1 1 3 1 1\n");
  auto doc = Open("l.soc");
  EXPECT_EQ(doc->Graph(0).Numbers().Input1, 2);
  EXPECT_EQ(doc->Graph(0).Numbers().Mod1, 1);
  EXPECT_EQ(doc->Graph(1).Numbers().Input1, 0);
  EXPECT_EQ(doc->Graph(1).GraphicsName, "Error_when_read_missing.s");
  // Mode 3 of port 1 is in no record: the graph fails and keeps its numbers.
  EXPECT_EQ(doc->Graph(2).Numbers().Mod1, 3);
  EXPECT_EQ(doc->Graph(2).GraphicsName, "Error_when_read_a.s");
  EXPECT_EQ(doc->Graph(2).PointCount(), 0);
}

// The override reads S(2,1;1,1) (entry 3) for a row that says 1 1 1 1, and
// becomes the numbers shown; the name keeps the prefix and the list its own
// numbers.
TEST_F(SMatrixList, AnOverrideInFrontOfTheNameBecomesTheGraphsNumbers) {
  Write("l.soc", "#KORPLOT\n*2;1;1;1;*a.s O 1 1 1 1 1\n*2;1;x;1;*a.s P 1 1 1 2 1\n");
  auto doc = Open("l.soc");
  const GraphRecord& o = doc->Graph(0);
  ASSERT_EQ(o.PointCount(), 2);
  EXPECT_EQ(o.YValues[0].re, reader_test::Entry(1, 3).real());
  EXPECT_EQ(o.Numbers().Input1, 2);
  EXPECT_EQ(o.TFileName, "*2;1;1;1;*a.s");
  EXPECT_EQ(o.DataPath, Path("a.s"));
  // A letter in the prefix: the graph's own S(1,1;2,1), entry 1.
  const GraphRecord& p = doc->Graph(1);
  ASSERT_EQ(p.PointCount(), 2);
  EXPECT_EQ(p.YValues[0].re, reader_test::Entry(1, 1).real());
  ASSERT_EQ(doc->SaveParameters(), 0);
  EXPECT_NE(Read("l.soc").find("\r\n*2;1;1;1;*a.s O 1 1 1 1 1\r\n"), std::string::npos);
}

// The readers clamp the element to the ports of the file at hand (a file
// of one port while a rerun writes it); an override chooses its own. The
// graph shows what was read, the list keeps the elements the user wrote.
TEST_F(SMatrixList, TheListKeepsTheElementsItNames) {
  Write("l.soc", "#KORPLOT\na.s S11 1 1 1 1 1\na.s S21 1 2 1 1 1\n{[*2;1;1;1;*a.s]} E 1 1 1 1 1\n");
  auto doc = Open("l.soc");
  ASSERT_EQ(doc->Graph(2).PointCount(), 2);
  EXPECT_EQ(doc->Graph(2).Numbers().Input1, 2);
  ASSERT_EQ(doc->SaveParameters(), 0);
  EXPECT_NE(Read("l.soc").find("\r\n{[*2;1;1;1;*a.s]} E 1 1 1 1 1\r\n"), std::string::npos);

  reader_test::WriteFile(dir_, "a.s",
                         reader_test::BinaryImage({reader_test::MakeRecord(1e9, {1}, 1, 1),
                                                   reader_test::MakeRecord(2e9, {1}, 1, 2)}));
  doc->ReloadAll();
  ASSERT_EQ(doc->Graph(1).PointCount(), 2);
  EXPECT_EQ(doc->Graph(1).Numbers().Input1, 1);
  doc->Parameters().Xmin = 2;
  ASSERT_EQ(doc->SaveParameters(), 0);
  const std::string saved = Read("l.soc");
  EXPECT_NE(saved.find("\r\na.s S21 1 2 1 1 1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n{[*2;1;1;1;*a.s]} E 1 1 1 1 1\r\n"), std::string::npos);

  // The two ports back: S21 is S21 again.
  reader_test::WriteFile(dir_, "a.s",
                         reader_test::BinaryImage({reader_test::MakeRecord(1e9, {1, 2}, 3, 1),
                                                   reader_test::MakeRecord(2e9, {1, 2}, 3, 2)}));
  doc->ReloadAll();
  ASSERT_EQ(doc->Graph(1).PointCount(), 2);
  EXPECT_EQ(doc->Graph(1).Numbers().Input1, 2);
  EXPECT_EQ(doc->Graph(1).YValues[0].re, reader_test::Entry(1, 3).real());
}

TEST_F(SMatrixList, SaveAsRebasesTheFileBehindAnOverride) {
  Write("l.soc", "#KORPLOT\n*2;1;1;1;*a.s O 1 1 1 1 1\n");
  auto doc = Open("l.soc");
  std::filesystem::create_directories(Path("b"));
  ASSERT_EQ(doc->SaveAs(Path("b/l.soc")), 0);
  EXPECT_EQ(doc->Graph(0).TFileName, "*2;1;1;1;*../a.s");
  auto moved = Open("b/l.soc");
  ASSERT_EQ(moved->Graph(0).PointCount(), 2);
  EXPECT_EQ(moved->Graph(0).Numbers().Input1, 2);
}

// An expression over two files of the list: each file read for the graph's
// element, the frequencies those of the last file.
TEST_F(SMatrixList, AnExpressionReadsEachFileForTheElement) {
  reader_test::WriteFile(dir_, "b.s",
                         reader_test::BinaryImage({reader_test::MakeRecord(1e9, {1, 2}, 3, 5),
                                                   reader_test::MakeRecord(2e9, {1, 2}, 3, 6)}));
  Write("l.soc", "#KORPLOT\n{[a.s]-[b.s]} D 1 2 1 1 1\n");
  auto doc = Open("l.soc");
  const GraphRecord& graph = doc->Graph(0);
  ASSERT_TRUE(graph.Expression);
  ASSERT_EQ(graph.PointCount(), 2);
  EXPECT_EQ(graph.XValues, (std::vector<double>{1e9, 2e9}));
  EXPECT_EQ((*graph.Expression->GetYArray(1))[1].re, reader_test::Entry(6, 3).real());
}

}  // namespace
