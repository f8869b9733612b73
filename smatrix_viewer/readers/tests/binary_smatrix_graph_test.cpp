// The binary reader on files from an independent encoder: positions and
// frequencies are worked out by hand from the documented layout.

#include <gtest/gtest.h>

#include "smatrix_viewer/readers/load_file_graph.h"
#include "smatrix_viewer/readers/smatrix_graph.h"
#include "smatrix_viewer/readers/tests/reader_test_files.h"

using namespace kor;

namespace {

using reader_test::Entry;
using reader_test::MakeRecord;

// Two records of 2 ports with 2 modes on port 2: the port-modes are
// (1,1), (2,1), (2,2) at rows and columns 0, 1, 2 of a 3 x 3 matrix.
std::string TwoRecordFile(const std::string& dir) {
  return reader_test::WriteFile(
      dir, "two.s",
      reader_test::BinaryImage({MakeRecord(1e9, {1, 2}, 3, 1), MakeRecord(2e9, {1, 2}, 3, 2)}));
}

struct ElementCase {
  const char* name;
  SMatrixElement element;
  int position;  // row * 3 + column
};

class BinaryElement : public ::testing::TestWithParam<ElementCase> {};

TEST_P(BinaryElement, TakesTheEntryOfItsRowAndColumnFromEveryRecord) {
  const ElementCase& c = GetParam();
  const std::string path = TwoRecordFile(smatrix_test::ScratchDir());
  SMatrixElement element = c.element;
  // ReadBinarySMatrixGraph is called directly, so no override or resolver is involved.
  const SMatrixGraph graph = ReadBinarySMatrixGraph(element, path);
  ASSERT_EQ(graph.count, 2);
  EXPECT_EQ(graph.frequenciesHz, (std::vector<double>{1e9, 2e9}));
  EXPECT_EQ(graph.values,
            (std::vector<std::complex<double>>{Entry(1, c.position), Entry(2, c.position)}));
  // Numbers already inside the file's range come back unchanged.
  EXPECT_EQ(element, c.element);
}

// Rows and columns: (1,1) is 0, (2,1) is 1 and (2,2) is 2. So S22_11 is 2*3+0 = 6, S21_22 is 1*3+2
// = 5 and S22_21 is 2*3+1 = 7.
INSTANTIATE_TEST_SUITE_P(Elements, BinaryElement,
                         ::testing::Values(ElementCase{"S11_11", {1, 1, 1, 1}, 0},
                                           ElementCase{"S11_22", {1, 1, 2, 2}, 2},
                                           ElementCase{"S22_11", {2, 2, 1, 1}, 6},
                                           ElementCase{"S21_22", {2, 1, 2, 2}, 5},
                                           ElementCase{"S22_21", {2, 2, 2, 1}, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinarySMatrixGraph, InputsAboveTheFirstRecordsPortCountAreClampedAndKept) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = TwoRecordFile(dir);
  // Input1 5 becomes the first record's 2 inputs; (2,1) is row 1, so the entry sits at 1*3+0 = 3.
  SMatrixElement element{5, 1, 1, 1};
  const SMatrixGraph graph = ReadBinarySMatrixGraph(element, path);
  ASSERT_EQ(graph.count, 2);
  EXPECT_EQ(element, (SMatrixElement{2, 1, 1, 1}));
  EXPECT_EQ(graph.values[0], Entry(1, 3));

  // Through LoadFileGraph the clamped numbers are kept, because the read gives points.
  const FileGraphLoad load = LoadFileGraph(
      "two.s", {5, 1, 1, 1}, [&](const std::string& name) { return dir + "/" + name; });
  EXPECT_TRUE(load.errorName.empty());
  EXPECT_EQ(load.element, (SMatrixElement{2, 1, 1, 1}));
}

TEST(BinarySMatrixGraph, NumbersBelowOneBecomeOne) {
  const std::string path = TwoRecordFile(smatrix_test::ScratchDir());
  // Mod1 -4 and every 0 rise to 1 before the inputs are clamped.
  SMatrixElement element{0, -4, 0, 0};
  ASSERT_EQ(ReadBinarySMatrixGraph(element, path).count, 2);
  EXPECT_EQ(element, (SMatrixElement{1, 1, 1, 1}));
}

TEST(BinarySMatrixGraph, RecordsWithoutTheModeArePassedOver) {
  // The middle record holds one mode on port 2 in a 2 x 2 matrix.
  const std::string path = reader_test::WriteFile(
      smatrix_test::ScratchDir(), "mixed.s",
      reader_test::BinaryImage({MakeRecord(1e9, {1, 2}, 3, 1), MakeRecord(1.5e9, {1, 1}, 2, 2),
                                MakeRecord(2e9, {1, 2}, 3, 3)}));
  SMatrixElement secondMode{2, 2, 1, 1};
  // (2,2) fails the mode check in the middle record, so only the first and third records give
  // points, each at 2*3+0 = 6.
  const SMatrixGraph fewer = ReadBinarySMatrixGraph(secondMode, path);
  ASSERT_EQ(fewer.count, 2);
  EXPECT_EQ(fewer.frequenciesHz, (std::vector<double>{1e9, 2e9}));
  EXPECT_EQ(fewer.values, (std::vector<std::complex<double>>{Entry(1, 6), Entry(3, 6)}));

  // S(2,1;1,1) is in every record: row 1, column 0 of a 3 x 3 and a 2 x 2.
  SMatrixElement firstMode{2, 1, 1, 1};
  // In the 2 x 2 record, row 1, column 0 is 1*2+0 = 2.
  const SMatrixGraph all = ReadBinarySMatrixGraph(firstMode, path);
  ASSERT_EQ(all.count, 3);
  EXPECT_EQ(all.values, (std::vector<std::complex<double>>{Entry(1, 3), Entry(2, 2), Entry(3, 3)}));
}

TEST(BinarySMatrixGraph, AModeAboveEveryRecordFailsAndLeavesTheGraphsNumbers) {
  const std::string dir = smatrix_test::ScratchDir();
  TwoRecordFile(dir);
  // Modes are never clamped: Mod1 3 is above port 1's single mode in both records, so each record
  // is passed over and FinishedGraph fails the empty graph.
  SMatrixElement element{1, 3, 1, 1};
  const SMatrixGraph graph = ReadBinarySMatrixGraph(element, dir + "/two.s");
  // The binary reader fails only with -1; 0 is never its result.
  EXPECT_EQ(graph.count, -1);
  EXPECT_TRUE(graph.frequenciesHz.empty() && graph.values.empty());

  const FileGraphLoad load = LoadFileGraph(
      "two.s", {1, 3, 1, 1}, [&](const std::string& name) { return dir + "/" + name; });
  EXPECT_LT(load.graph.count, 1);
  EXPECT_EQ(load.errorName, "Error_when_read_two.s");
  // After a failure the graph keeps the numbers it came with.
  EXPECT_EQ(load.element, (SMatrixElement{1, 3, 1, 1}));
}

TEST(BinarySMatrixGraph, ARecordWhoseOrderIsBelowItsModeSumIsPassedOver) {
  // The first record's order 2 is below its mode sum 1+2 = 3, so ElementPosition refuses it.
  const std::string path = reader_test::WriteFile(
      smatrix_test::ScratchDir(), "short.s",
      reader_test::BinaryImage({MakeRecord(1e9, {1, 2}, 2, 1), MakeRecord(2e9, {1, 2}, 3, 2)}));
  SMatrixElement element{1, 1, 1, 1};
  const SMatrixGraph graph = ReadBinarySMatrixGraph(element, path);
  ASSERT_EQ(graph.count, 1);
  EXPECT_EQ(graph.frequenciesHz[0], 2e9);
}

TEST(BinarySMatrixGraph, AnOrderAboveTheModeSumKeepsRowsOfTheWholeOrder) {
  // Two port-modes in a 3 x 3 matrix: row 1, column 0 is entry 3.
  const std::string path =
      reader_test::WriteFile(smatrix_test::ScratchDir(), "wide.s",
                             reader_test::BinaryImage({MakeRecord(1e9, {1, 1}, 3, 1)}));
  SMatrixElement element{2, 1, 1, 1};
  const SMatrixGraph graph = ReadBinarySMatrixGraph(element, path);
  ASSERT_EQ(graph.count, 1);
  // Rows are as wide as the order: with order 3 the entry is 1*3+0 = 3, not the mode-sum position
  // 1*2+0 = 2.
  EXPECT_EQ(graph.values[0], Entry(1, 3));
}

TEST(BinarySMatrixGraph, AFirstRecordWithoutInputsOrAFileWithoutRecordsFails) {
  const std::string dir = smatrix_test::ScratchDir();
  // Zero inputs clamp Input1 to 0, which fails; a file with no records fails on the record count.
  const std::string noInputs =
      reader_test::WriteFile(dir, "none.s", reader_test::BinaryImage({MakeRecord(1e9, {}, 1, 1)}));
  const std::string empty = reader_test::WriteFile(dir, "empty.s", reader_test::BinaryImage({}));
  for (const std::string& path : {noInputs, empty}) {
    SMatrixElement element{1, 1, 1, 1};
    EXPECT_EQ(ReadBinarySMatrixGraph(element, path).count, -1) << path;
  }
}

TEST(BinarySMatrixGraph, ATextFileOrAMissingFileFailsBeforeAnyClamping) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string text = reader_test::WriteFile(dir, "a.txt", "SM\n1 2 3\n");
  for (const std::string& path : {text, dir + "/missing.s", std::string()}) {
    // These fail at the path check or the file read, before any number is clamped, so even 0 and 9
    // stay.
    SMatrixElement element{0, 9, 0, 9};
    EXPECT_EQ(ReadBinarySMatrixGraph(element, path).count, -1);
    EXPECT_EQ(element, (SMatrixElement{0, 9, 0, 9}));
  }
}

}  // namespace
