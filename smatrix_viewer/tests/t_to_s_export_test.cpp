// The export of signal files into an S-matrix file: signal files written
// here with sines of known ratio and phase, read back by KORPLOT's binary
// reader; the names, the X values and the window of the dialog; and a real
// solver run of a shipped example against the solver's own column.

#include "plot_framework/dialogs/logic/t_to_s_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>

#include "platform/c_locale.h"
#include "plot_framework/lists/tests/list_test_fixture.h"
#include "plot_framework/test_support/signal_file_fixture.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace {

using platform::FormatC;

// Fixture over ListTest adding one helper that writes the fixture's two-port signal file under a
// given name.
class TtoSExportTest : public ListTest {
 protected:
  void WriteTwoPortSignal(const std::string& name) {
    Write(name, signal_fixture::TwoPortSignalFile());
  }
};

// The two-port signal is expected to export as S11 with modulus 0.5 and phase 0.7, and S21 with
// modulus 0.25 and phase -1.2, both at 10 GHz.
TEST_F(TtoSExportTest, ColumnReadsBackAsTheRatioAndPhaseOfTheSines) {
  TtoSRecord record;
  record.documentPath = Path("antenna.agl");
  record.signalFiles[0] = "two.t";
  WriteTwoPortSignal("two.t");
  // The window 0.1 .. 0.9 ns, given in nanoseconds.
  record.timeFactor = 1e-9;
  record.tmin = 0.1;
  record.tmax = 0.9;
  // PrepareTtoSNames derives antenna.s from antenna.agl and resolves "two.t" against the
  // document's folder, as the two checks after it show.
  PrepareTtoSNames(record);
  EXPECT_EQ(record.sMatrixName, Path("antenna.s"));
  EXPECT_EQ(record.signalFiles[0], Path("two.t"));
  // FillXValues must run before the export: it gives row 0 the 1e10 Hz that is read back below.
  FillXValues(record);
  int rowsSeen = 0;
  // The callback runs once per exported row; only row 0 names a file, so it runs once.
  EXPECT_TRUE(ExportTtoSRows(record, [&] { ++rowsSeen; }));
  EXPECT_EQ(rowsSeen, 1);
  EXPECT_EQ(record.status, "No error");

  const struct {
    SMatrixElement element;
    double modulus, phase;
  } cases[] = {{{1, 1, 1, 1}, 0.5, 0.7}, {{2, 1, 1, 1}, 0.25, -1.2}};
  for (const auto& c : cases) {
    SMatrixElement element = c.element;
    const SMatrixGraph graph = ReadBinarySMatrixGraph(element, record.sMatrixName);
    ASSERT_EQ(graph.count, 1);
    EXPECT_EQ(graph.frequenciesHz[0], 1e10);
    EXPECT_NEAR(std::abs(graph.values[0]), c.modulus, 1e-6);
    EXPECT_NEAR(std::arg(graph.values[0]), c.phase, 1e-6);
  }
}

// Row 0 exports, row 1 names a missing file and stops the run before row 2, and row 4 is skipped
// because its export flag is 0.
TEST_F(TtoSExportTest, FirstFailureStopsTheExportAndKeepsTheRowsBefore) {
  WriteTwoPortSignal("good.t");
  TtoSRecord record;
  record.documentPath = Path("l.agl");
  record.signalFiles[0] = "good.t";
  record.signalFiles[1] = "missing.t";
  record.signalFiles[2] = "good.t";
  record.signalFiles[4] = "missing.t";  // not checked: skipped
  record.exportFlags[4] = 0;
  record.timeFactor = 1e-9;
  record.tmin = 0.1;
  record.tmax = 0.9;
  PrepareTtoSNames(record);
  FillXValues(record);
  std::vector<std::string> statuses;
  // The callback also runs for the failing row, so two statuses appear: row 0's "No error" and row
  // 1's open error.
  EXPECT_FALSE(ExportTtoSRows(record, [&] { statuses.push_back(record.status); }));
  EXPECT_EQ(statuses, (std::vector<std::string>{
                          "No error", FormatC("Can't open file {%s}: No such file or directory",
                                              Path("missing.t").c_str())}));
  // Reading S11 shows that only row 0's point reached the file.
  SMatrixElement s11{1, 1, 1, 1};
  const SMatrixGraph stored = ReadBinarySMatrixGraph(s11, record.sMatrixName);
  ASSERT_EQ(stored.count, 1);  // row 3 was not exported
  EXPECT_EQ(stored.frequenciesHz[0], 1e10);

  // Without the failing row the unchecked and the empty rows are skipped.
  record.signalFiles[1].clear();
  statuses.clear();
  // Rows 0 and 2 now export, giving two statuses and two points, the second at row 2's x of 1e10 +
  // 2 * 1e8.
  EXPECT_TRUE(ExportTtoSRows(record, [&] { statuses.push_back(record.status); }));
  EXPECT_EQ(statuses.size(), 2u);
  const SMatrixGraph both = ReadBinarySMatrixGraph(s11, record.sMatrixName);
  ASSERT_EQ(both.count, 2);
  EXPECT_NEAR(both.frequenciesHz[1], 1.02e10, 1e-12 * 1.02e10);  // stored with a unit factor
}

// A signal file a solver is still writing: its last sample before the
// window's end stops the export with a text, and no row is stored. One
// sampling step of slack lets a window end at the plotted last time.
TEST_F(TtoSExportTest, ASignalThatEndsBeforeTheWindowIsReported) {
  using signal_fixture::kDt;
  // 200 steps: the last sample at 199 kDt = 0.4975 ns.
  Write("short.t", signal_fixture::SignalFile({{{1.0, 0.0}, {0.5, 0.7}}, {{}, {0.25, -1.2}}}, 200));
  // Time of the last sample; a window ending up to one kDt past it still exports.
  const double last = 199 * kDt;
  // Window ends placed around the last sample: two steps past it fails, half a step past it
  // passes.
  const struct {
    const char* what;
    double tmaxNs;
    bool exported;
  } cases[] = {
      {"the window beyond the signal", 0.9, false},
      {"two steps beyond", (last + 2 * kDt) * 1e9, false},
      {"the last sample as plotted", last * 1e9, true},
      {"within one step", (last + 0.5 * kDt) * 1e9, true},
      {"inside the signal", 0.3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TtoSRecord record;
    record.documentPath = Path("l.agl");
    record.signalFiles[0] = "short.t";
    record.timeFactor = 1e-9;
    record.tmin = 0.1;
    record.tmax = c.tmaxNs;
    PrepareTtoSNames(record);
    FillXValues(record);
    // The S-matrix file is removed first so the exists check shows whether this case wrote it.
    std::filesystem::remove(record.sMatrixName);
    EXPECT_EQ(ExportTtoSRows(record), c.exported);
    EXPECT_EQ(std::filesystem::exists(record.sMatrixName), c.exported);
    if (c.exported) {
      EXPECT_EQ(record.status, "No error");
    } else {
      // Both times in the text are in seconds: the last sample time and tmaxNs * 1e-9.
      EXPECT_EQ(record.status,
                FormatC("The signal ends at t=%lg, before the end of the window Tmax=%lg, in "
                        "file {%s}",
                        last, c.tmaxNs * 1e-9, Path("short.t").c_str()));
    }
  }
}

// On a default record, FillXValues gives row k the value 1e10 + k * 1e8, so row 19 gets 1.19e10.
TEST_F(TtoSExportTest, FillXIsARunningSum) {
  TtoSRecord record;
  FillXValues(record);
  for (int k = 0; k < kExportRows; ++k) {
    EXPECT_EQ(record.xValues[static_cast<size_t>(k)], 1e10 + k * 1e8) << k;
  }
  EXPECT_EQ(record.xValues[19], 1.19e10);
}

// SMatrixNameFor replaces the last extension with .s or appends .s when there is none; a dot in a
// folder name or a leading dot as in .hidden is not taken as an extension.
TEST_F(TtoSExportTest, NamesOfTheSMatrixFileAndTheRows) {
  const struct {
    const char* document;
    const char* sMatrix;
  } documents[] = {{"/work/antenna.agl", "/work/antenna.s"},
                   {"/data/run.v2/antenna", "/data/run.v2/antenna.s"},
                   {"/data/run.v2/.hidden", "/data/run.v2/.hidden.s"},
                   {"list.agl", "list.s"}};
  for (const auto& c : documents) EXPECT_EQ(SMatrixNameFor(c.document), c.sMatrix) << c.document;

  const struct {
    const char* row;
    const char* prepared;
  } rows[] = {{"sig1.t", "/work/sig1.t"},
              {"sub\\sig.t", "/work/sub/sig.t"},
              {"/abs/x.t", "/abs/x.t"},
              {"D:\\x.t", "D:\\x.t"},
              {"\\\\srv\\x.t", "\\\\srv\\x.t"},
              {"{[a.t]}", "{[a.t]}"},
              {"", ""}};
  TtoSRecord record;
  record.documentPath = "/work/antenna.agl";
  for (size_t k = 0; k < std::size(rows); ++k) record.signalFiles[k] = rows[k].row;
  PrepareTtoSNames(record);
  for (size_t k = 0; k < std::size(rows); ++k) {
    EXPECT_EQ(record.signalFiles[k], rows[k].prepared) << rows[k].row;
  }
  // With a document path that has no folder, the relative row is left unchanged.
  TtoSRecord bare;
  bare.documentPath = "antenna.agl";
  bare.signalFiles[0] = "sig1.t";
  PrepareTtoSNames(bare);
  EXPECT_EQ(bare.signalFiles[0], "sig1.t");
}

// Called with 2 and 3: types 1 to 5 keep that window and give the ps, ns, mks, ms and s factors,
// while 0, 6 and -1 give factor 1, window 0..1 and no unit.
TEST_F(TtoSExportTest, WindowFollowsTheXType) {
  const struct {
    int type;
    double factor, tmin, tmax;
    const char* unit;
  } cases[] = {{0, 1.0, 0, 1, ""},     {1, 1e-12, 2, 3, "ps"}, {2, 1e-9, 2, 3, "ns"},
               {3, 1e-6, 2, 3, "mks"}, {4, 0.001, 2, 3, "ms"}, {5, 1.0, 2, 3, "s"},
               {6, 1.0, 0, 1, ""},     {-1, 1.0, 0, 1, ""}};
  for (const auto& c : cases) {
    const TimeWindow w = TimeWindowForXType(c.type, 2, 3);
    EXPECT_EQ(w.factor, c.factor) << c.type;
    EXPECT_EQ(w.tmin, c.tmin) << c.type;
    EXPECT_EQ(w.tmax, c.tmax) << c.type;
    EXPECT_EQ(w.unit, c.unit) << c.type;
  }
}

// #nXType 2 gives ns with factor 1e-9, #Xmin and #Xmax give the window, each list line gives a
// signal file whose first number is its export flag, and rows past the list stay empty.
TEST_F(TtoSExportTest, RecordFromTheDocument) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\n#nXType 2\n#Xmin 2\n#Xmax 3\na.dat A 1 1 1 1 1\nb.t B 0 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  const TtoSRecord record = TtoSRecordFromDocument(*doc);
  EXPECT_EQ(record.documentPath, Path("l.agl"));
  EXPECT_EQ(record.timeFactor, 1e-9);
  EXPECT_EQ(record.tmin, 2);
  EXPECT_EQ(record.tmax, 3);
  EXPECT_EQ(record.timeUnit, "ns");
  EXPECT_EQ(record.signalFiles[0], "a.dat");
  EXPECT_EQ(record.signalFiles[1], "b.t");
  EXPECT_EQ(record.signalFiles[2], "");
  EXPECT_EQ(record.exportFlags[0], 1);
  EXPECT_EQ(record.exportFlags[1], 0);
  EXPECT_EQ(record.xValues[1], 1.01e10);
  EXPECT_EQ(record.xValues[19], 1.19e10);
}

// The solver's column of waveguide_two_ports (SMATRIX at 10 GHz over 2..3 ns)
// from its own signal file, exported as the dialog does it.
TEST_F(TtoSExportTest, SolverRunGivesTheSolversOwnColumn) {
  // The test fails rather than passes silently when the shipped signal file is absent.
  const std::string run = KOR_SMATRIX_EXAMPLE_DIR;
  ASSERT_TRUE(std::filesystem::exists(run + "/waveguide_two_ports.t"));
  TtoSRecord record;
  record.documentPath = run + "/waveguide_two_ports.agl";
  record.signalFiles[0] = "waveguide_two_ports.t";
  record.timeFactor = 1e-9;
  record.tmin = 2;
  record.tmax = 3;
  // Only row 0's frequency is set, to the solver record's 10 GHz, instead of calling FillXValues.
  record.xValues[0] = 1e10;
  PrepareTtoSNames(record);
  // Set after PrepareTtoSNames, whose derived name would be the shipped waveguide_two_ports.s
  // beside the document, so the solver's file stays unchanged for comparison.
  record.sMatrixName = Path("exported.s");
  ASSERT_TRUE(ExportTtoSRows(record)) << record.status;
  // Both files are read by the same binary reader at S11 and S21, and real and imaginary parts
  // must agree to 1e-12.
  for (int row = 1; row <= 2; ++row) {
    SMatrixElement exported{row, 1, 1, 1};
    SMatrixElement solver{row, 1, 1, 1};
    const SMatrixGraph ours = ReadBinarySMatrixGraph(exported, record.sMatrixName);
    const SMatrixGraph theirs = ReadBinarySMatrixGraph(solver, run + "/waveguide_two_ports.s");
    ASSERT_EQ(ours.count, 1);
    ASSERT_EQ(theirs.count, 1);
    EXPECT_EQ(ours.frequenciesHz[0], theirs.frequenciesHz[0]);
    EXPECT_NEAR(ours.values[0].real(), theirs.values[0].real(), 1e-12) << row;
    EXPECT_NEAR(ours.values[0].imag(), theirs.values[0].imag(), 1e-12) << row;
  }
}

}  // namespace
