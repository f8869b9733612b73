// The element override in front of a data-file name, and one file graph
// read from a name as the list writes it.

#include "smatrix_viewer/readers/load_file_graph.h"

#include <gtest/gtest.h>

#include "smatrix_viewer/readers/element_override.h"
#include "smatrix_viewer/readers/tests/reader_test_files.h"

using namespace kor;

namespace {

// One row of the table: the name as written, the file name ParseElementOverride must return, and
// the element expected after the call.
struct OverrideCase {
  const char* name;
  std::string written;
  std::string fileName;
  SMatrixElement element;  // from the graph's own 1 1 1 1
};

class ElementOverride : public ::testing::TestWithParam<OverrideCase> {};

// Each case starts from 1 1 1 1. The text between two stars is always cut off, but the element
// takes its numbers only when all four read as non-negative ints. A letter, a minus, a blank
// before a semicolon, an int overflow or only three numbers leave 1 1 1 1.
TEST_P(ElementOverride, SplitsThePrefixAndTakesItsNumbersWhenAllFourRead) {
  const OverrideCase& c = GetParam();
  SMatrixElement element{1, 1, 1, 1};
  EXPECT_EQ(ParseElementOverride(c.written, element), c.fileName);
  EXPECT_EQ(element, c.element);
}

// A name with no second star, or one that does not start with a star, comes back whole. The case
// name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Names, ElementOverride,
    ::testing::Values(
        OverrideCase{"FourNumbers", "*2;1;1;1;*a.s", "a.s", {2, 1, 1, 1}},
        OverrideCase{"ZerosAreTaken", "*0;0;0;0;*a.s", "a.s", {0, 0, 0, 0}},
        OverrideCase{"LastSemicolonMissing", "*2;3;4;5*a.s", "a.s", {2, 3, 4, 5}},
        OverrideCase{"BlanksBeforeNumbers", "* 2; 3;+4;5;*a.s", "a.s", {2, 3, 4, 5}},
        OverrideCase{"TextBehindTheNumbersIsIgnored", "*2;1;1;1;x*a.s", "a.s", {2, 1, 1, 1}},
        OverrideCase{"ALetterForTheThirdNumber", "*2;1;x;1;*a.s", "a.s", {1, 1, 1, 1}},
        OverrideCase{"ANegativeNumber", "*2;1;1;-1;*a.s", "a.s", {1, 1, 1, 1}},
        OverrideCase{"ABlankBeforeASemicolon", "*2 ;1;1;1;*a.s", "a.s", {1, 1, 1, 1}},
        OverrideCase{"ANumberBeyondInt", "*2;1;99999999999;1;*a.s", "a.s", {1, 1, 1, 1}},
        OverrideCase{"ThreeNumbers", "*2;1;1;*a.s", "a.s", {1, 1, 1, 1}},
        OverrideCase{"EmptyBetweenTheStars", "**a.s", "a.s", {1, 1, 1, 1}},
        OverrideCase{"NoSecondStar", "*2;1;1;1;a.s", "*2;1;1;1;a.s", {1, 1, 1, 1}},
        OverrideCase{"NoLeadingStar", "a*2;1;1;1;*.s", "a*2;1;1;1;*.s", {1, 1, 1, 1}},
        OverrideCase{
            "PathBehindThePrefix", "*1;1;2;1;*/data/b c.s2p", "/data/b c.s2p", {1, 1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// a.s holds two records, at 1 GHz and 2 GHz, each a 2 x 2 matrix over ports {1, 1}, tagged 1 and
// 2. Entry(tag, k) lets each value name its record and position.
class LoadFileGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = smatrix_test::ScratchDir();
    reader_test::WriteFile(dir_, "a.s",
                           reader_test::BinaryImage({reader_test::MakeRecord(1e9, {1, 1}, 2, 1),
                                                     reader_test::MakeRecord(2e9, {1, 1}, 2, 2)}));
  }
  // The resolver captures a copy of the directory and puts the name as given inside it.
  DataNameResolver Beside() const {
    return [dir = dir_](const std::string& name) { return dir + "/" + name; };
  }
  std::string dir_;
};

// Input1 = 2 selects row 1 and Input2 = 1 selects column 0. The position is 1 * 2 + 0 = 2, so the
// values are Entry(1, 2) and Entry(2, 2).
TEST_F(LoadFileGraphTest, AnOverrideReadsItsElementAndBecomesTheGraphsNumbers) {
  const FileGraphLoad load = LoadFileGraph("*2;1;1;1;*a.s", {1, 1, 1, 1}, Beside());
  ASSERT_EQ(load.graph.count, 2);
  EXPECT_EQ(load.element, (SMatrixElement{2, 1, 1, 1}));
  EXPECT_EQ(load.dataPath, dir_ + "/a.s");
  EXPECT_TRUE(load.errorName.empty());
  // Row 1, column 0 of the 2 x 2 matrices.
  EXPECT_EQ(load.graph.values, (std::vector<std::complex<double>>{reader_test::Entry(1, 2),
                                                                  reader_test::Entry(2, 2)}));
}

// The override fails, so the element passed in (1 1 2 1) is read: row 0, column 1, position 1.
TEST_F(LoadFileGraphTest, AnOverrideWithALetterReadsTheGraphsOwnElement) {
  const FileGraphLoad load = LoadFileGraph("*2;1;x;1;*a.s", {1, 1, 2, 1}, Beside());
  ASSERT_EQ(load.graph.count, 2);
  EXPECT_EQ(load.element, (SMatrixElement{1, 1, 2, 1}));
  EXPECT_EQ(load.graph.values[0], reader_test::Entry(1, 1));
}

// The error name is built from the full name as written, prefix included. The zeros stay because
// the read failed, and dataPath is still the resolved path.
TEST_F(LoadFileGraphTest, AFailedReadNamesTheGraphAfterTheNameAsWrittenAndKeepsItsNumbers) {
  const FileGraphLoad load = LoadFileGraph("*2;1;1;1;*missing.s", {0, 0, 0, 0}, Beside());
  EXPECT_LT(load.graph.count, 1);
  EXPECT_EQ(load.errorName, "Error_when_read_*2;1;1;1;*missing.s");
  EXPECT_EQ(load.element, (SMatrixElement{0, 0, 0, 0}));
  EXPECT_EQ(load.dataPath, dir_ + "/missing.s");
}

// The resolver sees the name without the override prefix; returning it unchanged reads the
// absolute path.
TEST_F(LoadFileGraphTest, TheResolverGetsTheNameBehindTheOverride) {
  std::string seen;
  const std::string absolute = dir_ + "/a.s";
  const FileGraphLoad load =
      LoadFileGraph("*2;1;1;1;*" + absolute, {1, 1, 1, 1}, [&](const std::string& name) {
        seen = name;
        return name;
      });
  EXPECT_EQ(seen, absolute);
  EXPECT_EQ(load.graph.count, 2);
}

// Zeros survive a failed read (see above), but after a read that succeeds they become 1.
TEST_F(LoadFileGraphTest, ZerosAreKeptUntilAReadSucceedsAndThenClamped) {
  const FileGraphLoad load = LoadFileGraph("a.s", {0, 0, 0, 0}, Beside());
  ASSERT_EQ(load.graph.count, 2);
  EXPECT_EQ(load.element, (SMatrixElement{1, 1, 1, 1}));
}

// A path exactly kMaxSMatrixDataPath long is still tried and fails as a read. One character more
// is refused before reading, with count 0 rather than -1.
TEST_F(LoadFileGraphTest, APathAboveTheLimitIsNotRead) {
  const std::string atLimit(kMaxSMatrixDataPath, 'a');
  const FileGraphLoad tooLong =
      LoadFileGraph("a.s", {1, 1, 1, 1}, [&](const std::string&) { return atLimit + "b"; });
  EXPECT_EQ(tooLong.graph.count, 0);
  EXPECT_EQ(tooLong.errorName, "Error_file_name_too_long");
  const FileGraphLoad longest =
      LoadFileGraph("a.s", {1, 1, 1, 1}, [&](const std::string&) { return atLimit; });
  EXPECT_EQ(longest.errorName, "Error_when_read_a.s");
}

// A resolver that returns an empty path makes the read fail with count -1, named after the name as
// written.
TEST_F(LoadFileGraphTest, ANameThatNamesNoFileHereFailsAsARead) {
  const FileGraphLoad load =
      LoadFileGraph("C:\\d\\a.s", {1, 1, 1, 1}, [](const std::string&) { return ""; });
  EXPECT_EQ(load.errorName, "Error_when_read_C:\\d\\a.s");
  EXPECT_EQ(load.graph.count, -1);
}

}  // namespace
