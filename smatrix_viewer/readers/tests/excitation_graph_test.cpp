// The excitation-map text: port-mode lines, the marker, records of a
// frequency in GHz and n x n (real, imaginary) pairs, row-major.

#include <gtest/gtest.h>

#include <clocale>

#include "smatrix_viewer/readers/load_file_graph.h"
#include "smatrix_viewer/readers/smatrix_graph.h"
#include "smatrix_viewer/readers/tests/reader_test_files.h"

using namespace kor;

namespace {

using Values = std::vector<std::complex<double>>;

// Ports 1 and 3 declared, no port 2.
constexpr char kPorts1And3[] =
    "Excitation maps of a two-port\n"
    " Port one -> P1 M1\n"
    " Port three -> P3 M1\n"
    "!END EXCITATION_MAPS of the export\n"
    "1.5\n"
    " 0.1 0.2  0.3 0.4\n"
    " 0.5 0.6  0.7 0.8\n"
    "2.5 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8\n";

// One parameterized case: a file's text, the element asked for, and what the read must give.
struct ExcitationCase {
  const char* name;
  const char* text;
  SMatrixElement element;
  SMatrixElement kept;  // the numbers after the read
  Values values;        // empty: the read fails
};

class ExcitationText : public ::testing::TestWithParam<ExcitationCase> {};

TEST_P(ExcitationText, SelectsTheElementOfTheDeclaredPortModes) {
  const ExcitationCase& c = GetParam();
  const std::string path = reader_test::WriteFile(smatrix_test::ScratchDir(), "map.txt", c.text);
  SMatrixElement element = c.element;
  const SMatrixGraph graph = ReadExcitationGraph(element, path);
  // An empty values list marks a failing case, where count may be 0 or -1 and both arrays stay
  // empty. AnUndeclaredPortFails because port 2 has no entry, and NoPortModeLineFails on an empty
  // list. In ACutLastRecordFailsTheGraph the second record has two of its four pairs. In
  // AMarkerOnlyAtTheStartOfALineCounts the marker behind a blank is not at the line start, so no
  // marker is found.
  if (c.values.empty()) {
    EXPECT_LT(graph.count, 1);
    EXPECT_TRUE(graph.values.empty() && graph.frequenciesHz.empty());
    return;
  }
  // RecordsEndAtTheFirstWordThatIsNoNumber keeps two records: the '!' line fails the frequency
  // read and ends the loop.
  ASSERT_EQ(graph.count, static_cast<int>(c.values.size()));
  EXPECT_EQ(graph.values, c.values);
  // On success the numbers must equal kept: (5,0;1,7) becomes (3,1;1,1), with P3 bounding the
  // inputs and port 3's last mode 1 bounding both modes.
  EXPECT_EQ(element, c.kept);
}

// Traces: in kPorts1And3, n is 2 with (1,1) at index 0 and (3,1) at index 1, so S(3,1;1,1) is pair
// 1*2+0 = 2 of each record, giving (0.5,0.6) and (1.5,1.6). With P1, P1, P2 the later (1,1) is
// index 1, so S(1,1;2,1) is pair 1*3+2 = 5, giving (0,5). With P1, P2, P1, Input2 clamps to 1 and
// (1,1) is index 2, giving pair 2*3+2 = 8. "P1M1" reads port 1 because the port text ends at the
// M.
INSTANTIATE_TEST_SUITE_P(
    Files, ExcitationText,
    ::testing::Values(
        ExcitationCase{
            "Row3Column1", kPorts1And3, {3, 1, 1, 1}, {3, 1, 1, 1}, {{0.5, 0.6}, {1.5, 1.6}}},
        ExcitationCase{
            "Row1Column3", kPorts1And3, {1, 1, 3, 1}, {1, 1, 3, 1}, {{0.3, 0.4}, {1.3, 1.4}}},
        ExcitationCase{"InputAboveTheLastPortIsClamped",
                       kPorts1And3,
                       {5, 0, 1, 7},
                       {3, 1, 1, 1},
                       {{0.5, 0.6}, {1.5, 1.6}}},
        ExcitationCase{"AnUndeclaredPortFails", kPorts1And3, {2, 1, 1, 1}, {}, {}},
        ExcitationCase{"TheLaterDuplicateWins",
                       "a -> P1 M1\nb -> P1 M1\nc -> P2 M1\n!END EXCITATION_MAPS\n"
                       "1 0 0 0 1 0 2 0 3 0 4 0 5 0 6 0 7 0 8\n",
                       {1, 1, 2, 1},
                       {1, 1, 2, 1},
                       {{0, 5}}},
        ExcitationCase{"ThePortOfTheLastLineBoundsTheInputs",
                       "a -> P1 M1\nb -> P2 M1\nc -> P1 M1\n!END EXCITATION_MAPS\n"
                       "1 0 0 0 1 0 2 0 3 0 4 0 5 0 6 0 7 0 8\n",
                       {1, 1, 2, 1},
                       {1, 1, 1, 1},
                       {{0, 8}}},
        ExcitationCase{"ModesOfAPortAndTheCutAtM",
                       "-> P1M1\n-> P1M2\n!END EXCITATION_MAPS\n3 1 1 2 2 3 3 4 4\n",
                       {1, 2, 1, 1},
                       {1, 2, 1, 1},
                       {{3, 3}}},
        ExcitationCase{"AModeAboveTheLastOfItsPortIsClamped",
                       "-> P1 M1\n-> P1 M2\n!END EXCITATION_MAPS\n3 1 1 2 2 3 3 4 4\n",
                       {1, 9, 1, 9},
                       {1, 2, 1, 2},
                       {{4, 4}}},
        ExcitationCase{"AnUnreadablePortKeepsTheLineBefore",
                       "-> P1 M1\n-> Px M2\n!END EXCITATION_MAPS\n3 1 1 2 2 3 3 4 4\n",
                       {1, 2, 1, 1},
                       {1, 2, 1, 1},
                       {{3, 3}}},
        ExcitationCase{
            "LinesEndingInCrLf",
            "-> P1 M1\r\n-> P2 M1\r\n!END EXCITATION_MAPS\r\n1e-3\r\n1 2 3 4\r\n5 6 7 8\r\n",
            {2, 1, 2, 1},
            {2, 1, 2, 1},
            {{7, 8}}},
        ExcitationCase{"RecordsEndAtTheFirstWordThatIsNoNumber",
                       "-> P1 M1\n!END EXCITATION_MAPS\n1 0.5 0\n2 0.25 0\n! comment 3 1 1\n",
                       {1, 1, 1, 1},
                       {1, 1, 1, 1},
                       {{0.5, 0}, {0.25, 0}}},
        ExcitationCase{"ACutLastRecordFailsTheGraph",
                       "-> P1 M1\n-> P2 M1\n!END EXCITATION_MAPS\n1 1 2 3 4 5 6 7 8\n2 1 2 3 4 5\n",
                       {1, 1, 1, 1},
                       {},
                       {}},
        ExcitationCase{"NoMarkerFails", "-> P1 M1\n1 1 2\n", {1, 1, 1, 1}, {}, {}},
        ExcitationCase{
            "NoPortModeLineFails", "!END EXCITATION_MAPS\n1 1 2\n", {1, 1, 1, 1}, {}, {}},
        ExcitationCase{"AMarkerOnlyAtTheStartOfALineCounts",
                       "-> P1 M1\n !END EXCITATION_MAPS\n1 1 2\n",
                       {1, 1, 1, 1},
                       {},
                       {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcitationGraph, FrequenciesAreGigahertzTurnedIntoHertz) {
  const std::string path =
      reader_test::WriteFile(smatrix_test::ScratchDir(), "map.txt", kPorts1And3);
  SMatrixElement element{1, 1, 1, 1};
  const SMatrixGraph graph = ReadExcitationGraph(element, path);
  // The first record spans two lines and the second sits on one; the format is free, so both read.
  EXPECT_EQ(graph.frequenciesHz, (std::vector<double>{1.5e9, 2.5e9}));
}

TEST(ExcitationGraph, ANonNumericLineBehindTheMarkerGivesNoRecordAndTheGraphFails) {
  const std::string dir = smatrix_test::ScratchDir();
  reader_test::WriteFile(dir, "opt.txt", "-> P1 M1\n!END EXCITATION_MAPS\n# options\n1 0.5 0\n");
  SMatrixElement element{1, 1, 1, 1};
  // No record: count 0, which hands the file on to the WavePort reader.
  EXPECT_EQ(ReadExcitationGraph(element, dir + "/opt.txt").count, 0);
  // Through ReadSMatrixGraph the 0 moves on to the WavePort reader, whose -1 is the final result.
  EXPECT_EQ(ReadSMatrixGraph(element, dir + "/opt.txt").count, -1);
  const FileGraphLoad load = LoadFileGraph(
      "opt.txt", {1, 1, 1, 1}, [&](const std::string& name) { return dir + "/" + name; });
  // LoadFileGraph turns any count below 1 into an error name built from the name as written.
  EXPECT_EQ(load.errorName, "Error_when_read_opt.txt");
}

TEST(ExcitationGraph, ReadsTheSameInADecimalCommaLocale) {
  const std::string path =
      reader_test::WriteFile(smatrix_test::ScratchDir(), "map.txt", kPorts1And3);
  // setlocale returns null when the locale is missing, and the test is then skipped.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!previous) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  SMatrixElement element{3, 1, 1, 1};
  const SMatrixGraph graph = ReadExcitationGraph(element, path);
  // The locale is put back to C before any assertion can return from the test.
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_EQ(graph.count, 2);
  // In a comma locale the C library's own strtod would stop at the '.', but the reader's C-locale
  // scan still reads 0.5.
  EXPECT_EQ(graph.values[0], std::complex<double>(0.5, 0.6));
  EXPECT_EQ(graph.frequenciesHz[0], 1.5e9);
}

}  // namespace
