/*
 * Tests the distribution files, binary grids of doubles that follow a text header with CR LF
 * before each row. Running sums are created zeroed and then added to, while amplitude/phase pairs
 * (.AMP/.FAZ) are written from a row callback and read back whole or one node at a time. A fixture
 * shortens the open retries and resets the memory override, so each test starts alike. The later
 * tests drive CFieldIntegrated through the fixture's SinusoidRun in the order Request, Setup,
 * Drive. They check which file errors stop a run, that failed result writes keep earlier files,
 * and how available memory chooses between whole-grid sums, frame sums or an error.
 */
#include "foundation/fields/field_distribution_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>

#include "field_integration_fixture.h"
#include "foundation/fields/field_integrated.h"
#include "platform/atomic_file.h"
#include "platform/memory.h"
#include "platform/tests/test_file_writing.h"

using namespace kor;

using namespace fieldtest;

namespace {

// 3 columns by 2 rows: each row's data block is 3 doubles, 24 bytes.
FieldFileHeader SmallHeader() {
  FieldFileHeader h;
  h.delta = 0.001;
  h.xMin = 0.5;
  h.yMin = -0.25;
  h.longUnitName = "mm";
  h.longUnitFactor = 0.001;
  h.nX = 3;
  h.nY = 2;
  return h;
}

// Copies the raw eight bytes of each double, the form in which the files hold them.
std::string Doubles(std::initializer_list<double> values) {
  std::string bytes;
  for (double v : values) bytes.append(reinterpret_cast<const char*>(&v), 8);
  return bytes;
}

// Short retries so that a file that never opens fails at once.
class QuickRetries : public ::testing::Test {
 protected:
  // Two open attempts, so a file that can never open fails quickly.
  void SetUp() override { SetDistributionOpenAttemptsForTest(2); }
  // Both overrides go back to 0 so no test leaks its settings into the next.
  void TearDown() override {
    SetDistributionOpenAttemptsForTest(0);
    platform::SetAvailableMemoryForTest(0);
  }
};

using DistributionFile = QuickRetries;
using FieldIntegratedErrors = QuickRetries;

}  // namespace

TEST_F(DistributionFile, ZeroFileThenSumsRoundTrip) {
  std::string dir = FreshDir("dist_roundtrip");
  const std::string path = dir + "/a.COS";
  CKorLibError error;
  // A fresh file is the header, then for each of the 2 rows a CR LF and 24 zero bytes.
  ASSERT_TRUE(CreateZeroDistributionFile(path, SmallHeader(), error)) << error.GetText();
  const std::string header = FormatFieldFileHeader(SmallHeader());
  EXPECT_EQ(ReadFile(path),
            header + "\r\n" + std::string(24, '\0') + "\r\n" + std::string(24, '\0'));

  // Node values at stride 2; factor 0.5 and dt 4 make every term 2·value.
  const double nodes[12] = {1, -9, 2, -9, 3, -9, 4, -9, 5, -9, 6.5, -9};
  // Each call adds factor·dt·value = 0.5·4·v = 2v per node. After two calls, node 1 holds 4 and
  // node 6.5 holds 26.
  ASSERT_TRUE(AddToDistributionSumFile(path, SmallHeader(), nodes, 2, 0.5, 4.0, error))
      << error.GetText();
  ASSERT_TRUE(AddToDistributionSumFile(path, SmallHeader(), nodes, 2, 0.5, 4.0, error))
      << error.GetText();
  // Row 0 comes from nodes 1, 2, 3 and row 1 from 4, 5, 6.5.
  EXPECT_EQ(ReadFile(path), header + "\r\n" + Doubles({4, 8, 12}) + "\r\n" + Doubles({16, 20, 26}));
}

TEST_F(DistributionFile, AmplitudeAndPhaseRoundTrip) {
  std::string dir = FreshDir("dist_ampfaz");
  const std::string amp = dir + "/a.AMP", faz = dir + "/a.FAZ";
  CKorLibError error;
  FieldFileHeader header = SmallHeader();
  header.stepNumber = 77;
  header.time = 1.25e-9;
  // The callback fills nX amplitudes and nX phases for the given row; returning true lets the
  // writer go on to the next row.
  ASSERT_TRUE(WriteAmplitudePhaseFiles(
      amp, faz, header,
      [](int row, double* a, double* p) {
        for (int i = 0; i < 3; ++i) {
          a[i] = row * 10 + i;
          p[i] = -(row * 10 + i);
        }
        return true;
      },
      error));
  const std::string text = FormatFieldFileHeader(header);
  EXPECT_EQ(ReadFile(amp), text + "\r\n" + Doubles({0, 1, 2}) + "\r\n" + Doubles({10, 11, 12}));
  EXPECT_EQ(ReadFile(faz),
            text + "\r\n" + Doubles({0.0, -1, -2}) + "\r\n" + Doubles({-10, -11, -12}));

  std::vector<double> a, p;
  // Loads both grids row by row into flat arrays with cell j·nX + i.
  ASSERT_TRUE(ReadDistributionArrays(amp, faz, 3, 2, a, p, error));
  EXPECT_EQ(a, (std::vector<double>{0, 1, 2, 10, 11, 12}));
  double va = 0, vp = 0;
  // Node (2, 1) is cell 1·3 + 2 = 5, which holds 12 and −12.
  ASSERT_TRUE(ReadDistributionValueAt(amp, faz, 3, 2, 2, 1, va, vp, error));
  EXPECT_EQ(va, 12);
  EXPECT_EQ(vp, -12);
  // i = 3 equals nX, so the node is outside the grid: the call still succeeds and gives zeros.
  ASSERT_TRUE(ReadDistributionValueAt(amp, faz, 3, 2, 3, 1, va, vp, error));  // outside: zeros
  EXPECT_EQ(va, 0);
  // Not enough memory for the arrays: no error, the caller reads values.
  platform::SetAvailableMemoryForTest(16);
  ASSERT_TRUE(ReadDistributionArrays(amp, faz, 3, 2, a, p, error));
  EXPECT_TRUE(a.empty());
}

TEST_F(DistributionFile, TruncatedOrOversizedFilesAreReadErrors) {
  std::string dir = FreshDir("dist_truncated");
  const std::string amp = dir + "/t.AMP", faz = dir + "/t.FAZ";
  CKorLibError error;
  auto rows = [](int, double* a, double* p) {
    for (int i = 0; i < 3; ++i) a[i] = p[i] = i;
    return true;
  };
  // The good pair is written once; each case then overwrites only .FAZ.
  ASSERT_TRUE(WriteAmplitudePhaseFiles(amp, faz, SmallHeader(), rows, error));
  const std::string good = ReadFile(faz);
  struct Case {
    const char* what;
    std::string fazBytes;
    int nX, nY;
    const char* text;
  } cases[] = {
      {"last row cut", good.substr(0, good.size() - 1), 3, 2, "when read Faza data file"},
      {"grid larger than the file", good, 3, 3, "when read Amplit. data file"},
      {"grid of 1e18 values", good, 1000000000, 1000000000, "when read Amplit. data file"},
      {"bad signature",
       "#KOR_GraphicsOutputFieldFile FormVer2.0 2000\r\n" + good.substr(good.find("#KORGROFLD")), 3,
       2, "bad data file"},
  };
  // Every case gives the same text from both readers. The single-node read of (0, 0), whose bytes
  // are intact, still fails, so that reader checks the whole file's size too. The 1e18-cell grid
  // is rejected with the same read-error text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(kor_test::WriteTestFile(faz, c.fazBytes));
    CKorLibError e;
    std::vector<double> a, p;
    EXPECT_FALSE(ReadDistributionArrays(amp, faz, c.nX, c.nY, a, p, e));
    EXPECT_EQ(e.GetText(), c.text);
    CKorLibError e2;
    double va, vp;
    EXPECT_FALSE(ReadDistributionValueAt(amp, faz, c.nX, c.nY, 0, 0, va, vp, e2));
    EXPECT_EQ(e2.GetText(), c.text);
  }
  CKorLibError missing;
  std::vector<double> a, p;
  // The message holds the path in braces and the system error.
  EXPECT_FALSE(ReadDistributionArrays(dir + "/none.AMP", faz, 3, 2, a, p, missing));
  EXPECT_EQ(missing.GetText(),
            "can't open data file {" + dir + "/none.AMP}: No such file or directory");
}

// A FIFO planted at a distribution file's name (nobody writes it) is
// refused at once by every reader instead of waiting for a writer.
TEST_F(DistributionFile, AFifoAtTheNameIsRefusedWithoutWaiting) {
  std::string dir = FreshDir("dist_fifo");
  const std::string amp = dir + "/t.AMP", faz = dir + "/t.FAZ";
  // Opening a FIFO for reading blocks until some writer opens it, so a reader that opened it
  // plainly would hang here.
  ASSERT_EQ(mkfifo(amp.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(faz.c_str(), 0600), 0);
  CKorLibError header, arrays;
  // The readers run on another thread so that a blocked open cannot hang the test itself.
  auto read = std::async(std::launch::async, [&] {
    FieldFileHeader h;
    EXPECT_FALSE(ReadDistributionHeader(amp, h, header));
    std::vector<double> a, p;
    EXPECT_FALSE(ReadDistributionArrays(amp, faz, 3, 2, a, p, arrays));
  });
  bool inTime = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // If a reader did block, each FIFO is opened read-write without blocking. That counts as a
  // writer, releases the waiting open, and lets the test end in a failure instead of hanging.
  for (int i = 0; !inTime && i < 4; ++i) {  // releases the opens that wait
    close(open(amp.c_str(), O_RDWR | O_NONBLOCK));
    close(open(faz.c_str(), O_RDWR | O_NONBLOCK));
    read.wait_for(std::chrono::milliseconds(200));
  }
  read.wait();
  EXPECT_TRUE(inTime) << "a reader waited for a writer";
  // Both readers name the .AMP path, the first file they open.
  EXPECT_EQ(header.GetText(), "can't open data file {" + amp + "}: not a regular file");
  EXPECT_EQ(arrays.GetText(), "can't open data file {" + amp + "}: not a regular file");
}

// The pattern writer takes the grid from .AMP and .FAZ and refuses a pair
// that disagrees in any compared value; unit names alone may differ.
TEST_F(DistributionFile, ExistingDistributionHeaderTable) {
  std::string dir = FreshDir("dist_headers");
  const std::string base = dir + "/h";
  FieldFileHeader good;
  good.stepNumber = 9;
  good.time = 1e-9;
  good.delta = 1.0 / 128;
  good.nX = 40;
  good.nY = 40;
  // change is applied to one header. With both set, the changed header goes into both files;
  // otherwise only .FAZ gets it.
  struct Case {
    const char* what;
    void (*change)(FieldFileHeader&);
    bool both;
    std::string error;
  } cases[] = {
      {"same", [](FieldFileHeader&) {}, false, ""},
      {"unit names", [](FieldFileHeader& h) { h.longUnitName = "cm", h.timeUnitName = "ns"; },
       false, ""},
      {"nT", [](FieldFileHeader& h) { h.stepNumber = 10; }, false, "different"},
      {"Accuracy", [](FieldFileHeader& h) { h.accuracy = 4; }, false, "different"},
      {"nX", [](FieldFileHeader& h) { h.nX = 41; }, false, "different"},
      {"nY", [](FieldFileHeader& h) { h.nY = 41; }, false, "different"},
      {"Time", [](FieldFileHeader& h) { h.time = 2e-9; }, false, "different"},
      {"Delta", [](FieldFileHeader& h) { h.delta = 0.01; }, false, "different"},
      {"Xmin", [](FieldFileHeader& h) { h.xMin = 1; }, false, "different"},
      {"Ymin", [](FieldFileHeader& h) { h.yMin = 1; }, false, "different"},
      {"LongUnit factor", [](FieldFileHeader& h) { h.longUnitFactor = 0.01; }, false, "different"},
      {"TimeUnit factor", [](FieldFileHeader& h) { h.timeUnitFactor = 1e-9; }, false, "different"},
      {"Accuracy 4 in both", [](FieldFileHeader& h) { h.accuracy = 4; }, true, "accuracy"},
  };
  auto rows = [](int, double* a, double* p) {
    for (int i = 0; i < 40; ++i) a[i] = 1, p[i] = 0;
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldFileHeader changed = good;
    c.change(changed);
    CKorLibError error;
    // The pair is written with the good header, or with the changed one in both files.
    ASSERT_TRUE(WriteAmplitudePhaseFiles(base + ".AMP", base + ".FAZ", c.both ? changed : good,
                                         rows, error));
    if (!c.both) {
      // .FAZ is rewritten with the changed header. The .AMP of that call goes to base.X, so
      // base.AMP keeps the good header.
      std::filesystem::remove(base + ".FAZ");
      ASSERT_TRUE(WriteAmplitudePhaseFiles(base + ".X", base + ".FAZ", changed, rows, error));
    }
    CFieldIntegrated fi;
    fi.SetDistributionName(base);
    fi.SetFrequency(1e9);
    // Reads both headers to take the grid, compares them, and sets the error text on any mismatch.
    fi.WriteDirectionalPatterns();
    if (c.error.empty()) {
      EXPECT_EQ(fi.HasError(), 0) << fi.GetErrorText();
    } else if (c.error == "different") {
      EXPECT_EQ(fi.GetErrorText(), "Data in file {" + base + ".AMP} and data in file {" + base +
                                       ".FAZ} is different ");
    } else {
      // Headers that agree are still refused when their accuracy is 4, since the message gives the
      // program's as 8.
      EXPECT_EQ(fi.GetErrorText(), "Accuracy data in file {" + base +
                                       ".AMP} = 4 and program accuracy = 8 is different ");
    }
  }
  // Without .FAZ the pair cannot be opened, and the open error names the missing file.
  std::filesystem::remove(base + ".FAZ");
  CFieldIntegrated fi;
  fi.SetDistributionName(base);
  fi.SetFrequency(1e9);
  fi.WriteDirectionalPatterns();
  EXPECT_EQ(fi.GetErrorText(),
            "can't open data file {" + base + ".FAZ}: No such file or directory");
}

TEST_F(FieldIntegratedErrors, FilesThatCannotBeOpenedStopTheStep) {
  std::string dir = FreshDir("err_open");
  SinusoidRun run;
  CFieldIntegrated fi;
  // false asks for sums kept in files, inside a folder that does not exist.
  run.Request(fi, dir + "/missing/f", false);
  // Setup already fails when creating the .SIN file; the message speaks of another program or a
  // read-only folder.
  run.Setup(fi);
  EXPECT_EQ(fi.GetErrorText(),
            "Can't open file " + dir +
                "/missing/f.SIN of FIELD_DISTRIBUTION: the file is used by another program or the "
                "folder is read-only");
  run.Drive(fi);  // returns at once
  // Nothing at all is created in the test folder.
  EXPECT_TRUE(ListDir(dir).empty());
}

TEST_F(FieldIntegratedErrors, RunningSumFailuresAreErrors) {
  SinusoidRun run;
  run.nX = run.nY = 8;
  {
    std::string dir = FreshDir("err_sumwrite");
    CFieldIntegrated fi;
    run.Request(fi, dir + "/f", false);
    run.Setup(fi);
    // The hook fails the next sum write, and the error names the .COS file.
    FailNextDistributionSumWriteForTest();
    run.Drive(fi);
    EXPECT_EQ(fi.GetErrorText(), "Error when write file " + dir + "/f.COS of FIELD_DISTRIBUTION");
  }
  {
    std::string dir = FreshDir("err_sumcut");
    CFieldIntegrated fi;
    run.Request(fi, dir + "/f", false);
    run.Setup(fi);
    // Cutting 3 bytes from .SIN makes the next read of the sums fail. The run stops before any
    // .AMP is written.
    std::filesystem::resize_file(dir + "/f.SIN", std::filesystem::file_size(dir + "/f.SIN") - 3);
    run.Drive(fi);
    EXPECT_EQ(fi.GetErrorText(), "Error when read file " + dir + "/f.SIN of FIELD_DISTRIBUTION");
    EXPECT_FALSE(Exists(dir + "/f.AMP"));
  }
}

TEST_F(FieldIntegratedErrors, FailedResultWriteKeepsThePreviousFiles) {
  std::string dir = FreshDir("err_ampwrite");
  ASSERT_TRUE(kor_test::WriteTestFile(dir + "/f.AMP", "old amp"));
  ASSERT_TRUE(kor_test::WriteTestFile(dir + "/f.FAZ", "old faz"));
  SinusoidRun run;
  run.nX = run.nY = 8;
  CFieldIntegrated fi;
  run.Request(fi, dir + "/f", true);
  run.Setup(fi);
  // The next commit fails and the error names .FAZ. Both result files keep their old bytes.
  platform::AtomicFileWriter::FailNextCommitForTest();
  run.Drive(fi);
  EXPECT_EQ(fi.GetErrorText(), "Error when write file " + dir + "/f.FAZ of FIELD_DISTRIBUTION");
  EXPECT_EQ(ReadFile(dir + "/f.AMP"), "old amp");
  EXPECT_EQ(ReadFile(dir + "/f.FAZ"), "old faz");
  EXPECT_EQ(ListDir(dir).size(), 2u);  // no temporary left behind
}

TEST_F(FieldIntegratedErrors, InvertedFrameOnASmallGridAllocatesNothing) {
  std::string dir = FreshDir("err_inverted");
  SinusoidRun run;
  // Worked value: X1 = x0 + 10Δ and X2 = x0 + (15 − 10)Δ = x0 + 5Δ, so the frame is inverted.
  run.nX = run.nY = 15;  // default contour: X2 < X1
  CFieldIntegrated fi;
  // The frame is chosen even though the whole grid would fit.
  fi.SetForceBorder(true);
  run.Request(fi, dir + "/f", true);
  run.Setup(fi);
  ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  EXPECT_EQ(fi.IsBorderStorage(), 1);
  // An inverted frame has no cells, so no sums are allocated, yet Setup reports no error.
  EXPECT_TRUE(fi.GetCosSums().empty());
  run.Drive(fi);
  // Only the pattern writer refuses the contour, when the window ends.
  EXPECT_EQ(
      fi.GetErrorText(),
      "Error when write output data file for directional pattern N of emitters along X axies < 1");
  // Frame storage writes no distribution files, and the refused pattern file is not written
  // either.
  EXPECT_TRUE(ListDir(dir).empty());
}

TEST_F(FieldIntegratedErrors, MemoryIsCheckedBeforeTheSumsAreTaken) {
  SinusoidRun run;
  std::string dir = FreshDir("err_memory");
  struct Case {
    int nX, nY;
    uint64_t available;
    int border;
    const char* error;
  } cases[] = {
      {20, 20, 1000, 0,
       "Error when init array for Cos Field integrate"},  // too small for the border rule
      {40, 40, 8000, 1, nullptr},                         // frame instead of whole grid
      {40, 40, 40 * 40 * 32 * 4, 0, nullptr},             // exactly a quarter: whole grid
      {31, 100000, 200000000, 0, nullptr},                // never the frame below 32 columns
  };
  // Reading of the cases: the whole-grid sums, 40·40·32 = 51200 bytes, are taken when they are at
  // most a quarter of the memory available (204800). With only 8000 bytes the frame is taken
  // instead. A 20×20 grid with 1000 bytes gets neither. A grid 31 columns wide keeps whole-grid
  // sums even when 100000 rows high.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nY);
    platform::SetAvailableMemoryForTest(c.available);
    run.nX = c.nX;
    run.nY = c.nY;
    CFieldIntegrated fi;
    run.Request(fi, dir + "/f", true);
    run.Setup(fi);
    if (c.error) {
      EXPECT_EQ(fi.GetErrorText(), c.error);
      EXPECT_TRUE(fi.GetCosSums().empty());
    } else {
      EXPECT_EQ(fi.HasError(), 0) << fi.GetErrorText();
      EXPECT_EQ(fi.IsBorderStorage(), c.border);
    }
  }
}

TEST(FieldIntegratedRequest, FrequencyListTable) {
  std::string hundred;
  // Builds 100 numbers; the table expects 99 of them kept.
  for (int i = 1; i <= 100; ++i) hundred += std::to_string(i) + " ";
  struct Case {
    std::string text;
    size_t count;
  } cases[] = {
      {hundred, 99}, {"1,2", 1}, {"", 0}, {std::string(2048, '1'), 0}, {" 1.5\t2e0\n3 x 4", 3},
  };
  // In the cases, blanks, tabs and newlines separate values. A comma or a non-number ends the
  // list, and a run of 2048 digits yields no frequency. Each value is multiplied by the unit, here
  // 1e6.
  for (const Case& c : cases) {
    CFieldIntegrated fi;
    fi.ParseFrequencyList(c.text, 1e6);
    EXPECT_EQ(fi.GetFrequencies().size(), c.count) << c.text.substr(0, 20);
  }
  CFieldIntegrated fi;
  fi.ParseFrequencyList(" 1.5\t2e0\n3 x 4", 1e6);
  EXPECT_EQ(fi.GetFrequencies(), (std::vector<double>{1.5e6, 2e6, 3e6}));
}

TEST(FieldIntegratedRequest, NamesAndPaths) {
  CFieldIntegrated fi;
  // An empty name sets the error and leaves the request inactive.
  fi.SetDistributionName("");
  EXPECT_EQ(fi.GetErrorText(), "Bad file name, lenght < 1");
  EXPECT_EQ(fi.IsActive(), 0);
  // The backslash is read as a folder separator, as the later path shows.
  fi.SetDistributionName("out\\field.txt");
  EXPECT_EQ(fi.HasError(), 0);
  EXPECT_EQ(fi.IsActive(), 1);
  EXPECT_EQ(fi.IsAbsolutePath(), 0);
  // A relative name gets the task folder in front. .DAT is appended to the whole name, ".txt"
  // included.
  fi.MakePathsAbsolute("/task");
  EXPECT_EQ(fi.GetPatternFileName(), "/task/out/field.txt.DAT");
  EXPECT_EQ(fi.IsAbsolutePath(), 1);
  // Once absolute, the paths ignore a second base folder.
  fi.MakePathsAbsolute("/other");
  EXPECT_EQ(fi.GetPatternFileName(), "/task/out/field.txt.DAT");
  fi.SetMultiStep();
  EXPECT_EQ(fi.IsMultiStep(), 1);
  // Reset clears the multi-step flag, the active flag and the names.
  fi.Reset();
  EXPECT_EQ(fi.IsMultiStep(), 0);
  EXPECT_EQ(fi.IsActive(), 0);
  EXPECT_EQ(fi.GetPatternFileName(), "");
}

TEST(FieldIntegratedRequest, GridSizesBelowOneAreRefused) {
  CFieldIntegrated fi;
  fi.SetDistributionName("x");
  // Both grid sizes must be at least 1; 0 and −5 are refused with their own messages.
  fi.SetGridNX(0);
  EXPECT_EQ(fi.GetErrorText(), "Bad nX < 1");
  CFieldIntegrated fj;
  fj.SetGridNY(-5);
  EXPECT_EQ(fj.GetErrorText(), "Bad nY < 1");
}
