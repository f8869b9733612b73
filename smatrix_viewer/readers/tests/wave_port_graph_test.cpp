// The WavePort table: a header of "WavePort<p>...):Mode(<m>" entries, a
// skipped second line, then one line per point with n x n (magnitude, phase
// in degrees) pairs.

#include <gtest/gtest.h>

#include <cmath>

#include "smatrix_viewer/readers/smatrix_graph.h"
#include "smatrix_viewer/readers/tests/reader_test_files.h"

using namespace kor;

namespace {

// Entries (1,1) and (2,1); pairs row-major: S11 S12 S21 S22.
constexpr char kHeader[] = "Freq S(WavePort1):Mode(1) S(WavePort2):Mode(1) of a filter\n";
// The reader skips the second line, so its words are never checked.
constexpr char kSecondLine[] = "GHz mag deg mag deg\n";

std::string Table(const std::string& dataLines) {
  return kHeader + std::string(kSecondLine) + dataLines;
}

// kept is the element after the read, since the reader clamps it. An empty values vector means the
// read must fail.
struct WavePortCase {
  const char* name;
  std::string text;
  SMatrixElement element;
  SMatrixElement kept;
  std::vector<std::complex<double>> values;  // empty: the read fails
};

class WavePortTable : public ::testing::TestWithParam<WavePortCase> {};

TEST_P(WavePortTable, SelectsTheElementOfTheHeaderEntries) {
  const WavePortCase& c = GetParam();
  const std::string path = reader_test::WriteFile(smatrix_test::ScratchDir(), "table.tab", c.text);
  SMatrixElement element = c.element;
  const SMatrixGraph graph = ReadWavePortGraph(element, path);
  // A failed read must leave count -1 and both vectors empty, never a partial graph.
  if (c.values.empty()) {
    EXPECT_EQ(graph.count, -1);
    EXPECT_TRUE(graph.values.empty() && graph.frequenciesHz.empty());
    return;
  }
  ASSERT_EQ(graph.count, static_cast<int>(c.values.size()));
  for (size_t j = 0; j < c.values.size(); ++j) {
    EXPECT_NEAR(graph.values[j].real(), c.values[j].real(), 1e-12) << j;
    EXPECT_NEAR(graph.values[j].imag(), c.values[j].imag(), 1e-12) << j;
  }
  EXPECT_EQ(element, c.kept);
}

// The header holds two entries, so n = 2 and each line carries four pairs (S11 S12 S21 S22).
// MinusNinetyDegrees: element 1 1 1 1 is pair 0, 0.5 at -90 degrees, giving (0, -0.5).
// RowTwoColumnOne: row 1, column 0 is pair 2, so 0.25 at 180 gives -0.25 and 2 at 90 gives (0, 2).
// Clamping turns 7 4 9 0 into 2 1 2 1, which is pair 3, magnitude 3. AShortDataLine fails because
// its second line holds only three pairs. CrLfLines has one entry, so n = 1 and one pair per line.
INSTANTIATE_TEST_SUITE_P(
    Files, WavePortTable,
    ::testing::Values(
        WavePortCase{"MinusNinetyDegrees",
                     Table("1 0.5 -90 1 0 1 0 1 0\n"),
                     {1, 1, 1, 1},
                     {1, 1, 1, 1},
                     {{0, -0.5}}},
        WavePortCase{"RowTwoColumnOne",
                     Table("1 0 0 0 0 0.25 180 0 0\n2 0 0 0 0 2 90 0 0\n"),
                     {2, 1, 1, 1},
                     {2, 1, 1, 1},
                     {{-0.25, 0}, {0, 2}}},
        WavePortCase{"SixtyDegrees",
                     Table("1 0 0 1 60 0 0 0 0\n"),
                     {1, 1, 2, 1},
                     {1, 1, 2, 1},
                     {{0.5, std::sqrt(3.0) / 2}}},
        WavePortCase{"InputsAndModesAreClamped",
                     Table("1 0 0 0 0 0 0 3 0\n"),
                     {7, 4, 9, 0},
                     {2, 1, 2, 1},
                     {{3, 0}}},
        WavePortCase{"TextBehindTheLastPairIsSkipped",
                     Table("1 0.5 0 0 0 0 0 0 0 note 9 9\n"),
                     {1, 1, 1, 1},
                     {1, 1, 1, 1},
                     {{0.5, 0}}},
        WavePortCase{"CrLfLines",
                     "WavePort1):Mode(1)\r\nx\r\n5 2 0\r\n6 3 0\r\n",
                     {1, 1, 1, 1},
                     {1, 1, 1, 1},
                     {{2, 0}, {3, 0}}},
        WavePortCase{"AShortDataLineFails",
                     Table("1 1 0 1 0 1 0 1 0\n2 1 0 1 0 1 0\n3 1 0 1 0 1 0 1 0\n"),
                     {1, 1, 1, 1},
                     {},
                     {}},
        WavePortCase{
            "ABlankLineAfterTheDataFails", Table("1 1 0 1 0 1 0 1 0\n\n"), {1, 1, 1, 1}, {}, {}},
        WavePortCase{
            "ALineWithoutFrequencyFails", Table("x 1 0 1 0 1 0 1 0\n"), {1, 1, 1, 1}, {}, {}},
        WavePortCase{"OneLineFails", kHeader, {1, 1, 1, 1}, {}, {}},
        WavePortCase{"TwoLinesFail", Table(""), {1, 1, 1, 1}, {}, {}},
        WavePortCase{
            "AHeaderWithoutEntriesFails", "Freq S11 S21\nx\n1 1 0\n", {1, 1, 1, 1}, {}, {}},
        WavePortCase{"AnUndeclaredPortFails",
                     "WavePort1):Mode(1) WavePort3):Mode(1)\nx\n1 0 0 0 0 0 0 0 0\n",
                     {2, 1, 1, 1},
                     {},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The frequency is stored as the number written; the GHz on the second line scales nothing.
TEST(WavePortGraph, FrequenciesAreKeptAsTheFileWritesThem) {
  const std::string path = reader_test::WriteFile(
      smatrix_test::ScratchDir(), "t.tab", Table("1.5 1 0 1 0 1 0 1 0\n2.25 1 0 1 0 1 0 1 0\n"));
  SMatrixElement element{1, 1, 1, 1};
  EXPECT_EQ(ReadWavePortGraph(element, path).frequenciesHz, (std::vector<double>{1.5, 2.25}));
}

// LastIndexOf gives row = column = 1 with n = 2, so pair 1 * 2 + 1 = 3 is taken, whose magnitude
// is 4.
TEST(WavePortGraph, TheLastEntryOfARepeatedPortModeCounts) {
  // Entries (1,1), (1,1): the second one is index 1.
  const std::string path =
      reader_test::WriteFile(smatrix_test::ScratchDir(), "t.tab",
                             "WavePort1):Mode(1) WavePort1):Mode(1)\nx\n1 1 0 2 0 3 0 4 0\n");
  SMatrixElement element{1, 1, 1, 1};
  const SMatrixGraph graph = ReadWavePortGraph(element, path);
  ASSERT_EQ(graph.count, 1);
  EXPECT_NEAR(graph.values[0].real(), 4, 1e-12);
}

// This goes through the general ReadSMatrixGraph entry, not ReadWavePortGraph.
TEST(WavePortGraph, ATableIsFoundAfterTheOtherReadersRefuseIt) {
  const std::string path =
      reader_test::WriteFile(smatrix_test::ScratchDir(), "t.tab", Table("1 0.5 -90 1 0 1 0 1 0\n"));
  SMatrixElement element{1, 1, 1, 1};
  const SMatrixGraph graph = ReadSMatrixGraph(element, path);
  ASSERT_EQ(graph.count, 1);
  EXPECT_NEAR(graph.values[0].imag(), -0.5, 1e-12);
}

// Every line from the third on is a point, so a blank line fails the graph
// as before; the failure now says which line and why.
TEST(WavePortGraph, ABlankLineFailsTheGraphAndSaysWhy) {
  // Three layouts: an empty line after the data, a CRLF line of blanks after the data, and an
  // empty third line before the data.
  for (const char* rows : {"1 0.5 -90 1 0 1 0 1 0\n\n", "1 0.5 -90 1 0 1 0 1 0\r\n  \r\n",
                           "\n1 0.5 -90 1 0 1 0 1 0\n"}) {
    const std::string path =
        reader_test::WriteFile(smatrix_test::ScratchDir(), "t.tab", Table(rows));
    SMatrixElement element{1, 1, 1, 1};
    const SMatrixGraph graph = ReadSMatrixGraph(element, path);
    EXPECT_LT(graph.count, 1) << rows;
    const int line = rows[0] == '\n' ? 3 : 4;
    EXPECT_EQ(graph.errorText, "line " + std::to_string(line) +
                                   " of the WavePort table is blank; a table may not hold blank "
                                   "lines")
        << rows;
  }
  // A line that is not blank but wrong fails without such a text.
  const std::string path = reader_test::WriteFile(smatrix_test::ScratchDir(), "t.tab",
                                                  Table("1 0.5 -90 1 0 1 0 1 0\nx\n"));
  SMatrixElement element{1, 1, 1, 1};
  // "x" fails the frequency read but is not blank, so no error text is set.
  EXPECT_EQ(ReadSMatrixGraph(element, path).errorText, "");
}

}  // namespace
