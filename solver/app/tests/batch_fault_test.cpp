// The solver program under machine faults, special files and stops: each
// row runs a small task in a folder of its own and checks the result code,
// the text that says what went wrong, and that results made earlier stay.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <complex>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

using namespace kor;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::ReadText;
using kor::app::testing::RunSolver;
using kor::app::testing::SolverRun;

void WriteText(const fs::path& path, const std::string& text) {
  ASSERT_TRUE(kor_test::WriteTestFile(path.string(), text)) << path;
}

// text with its one occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The uniform line of the test data: port 1 driven, port 2 matched, its
// S-matrix column at 10 GHz into matched_line.s.
std::string MatchedLine() {
  return ReadText(fs::path(KOR_TEST_DATA_DIR) / "matched_line.tpl");
}

// The step of the matched line (from "#STEP" to "#END_STEP").
std::string MatchedLineStep() {
  const std::string text = MatchedLine();
  const size_t begin = text.find("#STEP");
  const size_t end = text.find("#END_STEP") + std::strlen("#END_STEP");
  return text.substr(begin, end - begin);
}

// Two steps at the same frequency: step 1 drives port 1, step 2 port 2.
// extraBlock goes into step 2's topology (block 3, linked at 15; 0).
std::string TwoSteps(const std::string& extraBlock) {
  const std::string first = MatchedLineStep();
  std::string second =
      Replaced(first, "INPUT_X ; 0; 20; 0; 2; 1; 0;", "INPUT_X ; 0; 20; 0; 2; 0; 0;");
  second = Replaced(second, "BLOCK 2;\nINPUT_X ; 0; 20; 0; 2; 0; 0;",
                    "BLOCK 2;\nINPUT_X ; 0; 20; 0; 2; 1; 0;");
  if (!extraBlock.empty()) {
    second =
        Replaced(second, "#END_TOPOLOGY", "BLOCK 3;\n" + extraBlock + "\nEND_B\n#END_TOPOLOGY");
    second = Replaced(second, "#END_LINK", "T 3; 15; 0;\n#END_LINK");
  }
  return first + "\n" + second + "\n#EOF\n";
}

// A permittivity distribution file of nX x nY records of value, DELTA 0.5 mm,
// laid out by hand: eleven header lines with CR LF, then per record the
// value (8 bytes) and its running number (4 bytes), little-endian.
std::string EpsFileBytes(int nX, int nY, double value) {
  std::string bytes =
      "#ZalenVXH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n"
      "#TopologyPrimitiv RECT_STAT \r\n#dDelta 0.0005\r\n#Xmin 0\r\n#Ymin 0\r\n";
  bytes += "#nX " + std::to_string(nX) + "\r\n#nY " + std::to_string(nY) + "\r\n#nPoint " +
           std::to_string(nX * nY) + "\r\n#nAccuracy 8\r\n#sNodeFormat NULL\r\n" +
           "#sValueFormat NULL\r\n";
  const size_t head = bytes.size();
  bytes.resize(head + static_cast<size_t>(nX) * nY * 12);
  for (int32_t k = 0; k < nX * nY; ++k) {
    std::memcpy(&bytes[head + static_cast<size_t>(k) * 12], &value, 8);
    std::memcpy(&bytes[head + static_cast<size_t>(k) * 12 + 8], &k, 4);
  }
  return bytes;
}

// Element (row, column), both 1-based, of the only record of an S-matrix
// file.
std::complex<double> SElement(const fs::path& file, int row, int column) {
  SMatrixFileContents contents;
  EXPECT_EQ(contents.Read(file.string()), 0) << file;
  if (contents.recordCount() != 1) {
    ADD_FAILURE() << file << ": " << contents.recordCount() << " records";
    return {};
  }
  const int d = contents.head(0).dimension;
  return contents.matrix(0)[(row - 1) * d + (column - 1)];
}

class BatchFault : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(KOR_TEST_TMP_DIR) /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  // A fresh folder for one row.
  fs::path Folder(const std::string& name) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    return folder;
  }
  static SolverRun Batch(const std::string& task) {
    SolverRun run;
    run.args = {"/Ar", task};
    return run;
  }
  fs::path root_;
};

// Result files that cannot be written fail the step with the system's text;
// no S-matrix column is computed from a signal file that lost lines.
TEST_F(BatchFault, ResultFilesThatCannotBeWrittenFailTheStep) {
  struct Case {
    const char* name;
    std::function<SolverRun(const fs::path&)> prepare;
    std::string failedFile;  // named in the text
    std::string reason;
  };
  const std::string noFrames = Replaced(MatchedLine(), "FIELDS\nTOPOLOGY\n", "");
  const Case cases[] = {
      {"signal_file_on_a_full_disk",
       [&](const fs::path& folder) {
         WriteText(folder / "matched_line.tpl", noFrames);
         SolverRun run = Batch("matched_line.tpl");
         // The signal file outgrows the limit after a few hundred steps.
         run.wrapper = {"/usr/bin/prlimit", "--fsize=20000", "--"};
         return run;
       },
       "matched_line.t", "File too large"},
      {"field_frame_over_a_folder",
       [&](const fs::path& folder) {
         WriteText(folder / "matched_line.tpl", MatchedLine());
         fs::create_directories(folder / "matched_line.ex" / "kept");
         return Batch("matched_line.tpl");
       },
       "matched_line.ex", "not a regular file"},
      {"topology_over_a_folder",
       [&](const fs::path& folder) {
         WriteText(folder / "matched_line.tpl", MatchedLine());
         fs::create_directories(folder / "matched_line.tt" / "kept");
         return Batch("matched_line.tpl");
       },
       "matched_line.tt", "not a regular file"},
  };
  for (const Case& c : cases) {
    const fs::path folder = Folder(c.name);
    ProcessResult r = RunSolver(c.prepare(folder), folder);
    EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.output;
    const std::string text = "can't write " + (folder / c.failedFile).string() + ": " + c.reason;
    EXPECT_NE(r.output.find("[kor_vxx] ERROR in calculation (step 1 of 1, 10 GHz): " + text +
                            " - the S-matrix of this step is zeros in the .s\n"),
              std::string::npos)
        << c.name << "\n"
        << r.output;
    // The driven port's column is the failed step's zeros, not a value
    // averaged over what reached the disk.
    EXPECT_EQ(SElement(folder / "matched_line.s", 1, 1), std::complex<double>(0, 0)) << c.name;
    EXPECT_EQ(SElement(folder / "matched_line.s", 2, 1), std::complex<double>(0, 0)) << c.name;
    // Nothing of the folders in the way is touched, no temporary is left.
    for (const char* ext : {".ex", ".tt"}) {
      const fs::path inTheWay = folder / (std::string("matched_line") + ext);
      if (fs::is_directory(inTheWay)) {
        EXPECT_TRUE(fs::exists(inTheWay / "kept"));
      }
    }
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().string().find(platform::kTemporaryMark), std::string::npos)
          << entry.path();
  }
}

// FIFOs and devices where the task names a file are refused with a text and
// never block the program.
TEST_F(BatchFault, SpecialFilesAreRefusedWithoutBlocking) {
  struct Case {
    const char* name;
    std::function<SolverRun(const fs::path&)> prepare;
    int exitCode;
    std::string text;  // "@" stands for the row's folder
  };
  const Case cases[] = {
      {"task_file",
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "pipe.tpl").c_str(), 0600), 0);
         return Batch("pipe.tpl");
       },
       1, "[kor_vxx] ERROR: can't open file pipe.tpl: not a regular file\n"},
      {"included_file",
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "part.txt").c_str(), 0600), 0);
         WriteText(folder / "matched_line.tpl", "#include part.txt\n" + MatchedLine());
         return Batch("matched_line.tpl");
       },
       1, "can't open include file"},
      {"eps_file",
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "diel.eps").c_str(), 0600), 0);
         WriteText(folder / "matched_line.tpl",
                   Replaced(Replaced(MatchedLine(), "#END_TOPOLOGY",
                                     "BLOCK 3;\nFILE diel;\nEND_B\n#END_TOPOLOGY"),
                            "#END_LINK", "T 3; 15; 0;\n#END_LINK"));
         return Batch("matched_line.tpl");
       },
       2, "Can't open diel.data file {@/diel.eps} for block 3: not a regular file"},
      {"port_signal_fifo",
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "drive.sig").c_str(), 0600), 0);
         WriteText(folder / "matched_line.tpl",
                   Replaced(MatchedLine(), "2; 1; 0;", "2; [drive]; 0;"));
         return Batch("matched_line.tpl");
       },
       2, "can not open signal file {@/drive.sig} for block 1: not a regular file"},
      {"port_signal_endless_device",
       [](const fs::path& folder) {
         fs::create_symlink("/dev/zero", folder / "zero.sig");
         WriteText(folder / "matched_line.tpl",
                   Replaced(MatchedLine(), "2; 1; 0;", "2; [zero]; 0;"));
         return Batch("matched_line.tpl");
       },
       2, "can not open signal file {@/zero.sig} for block 1: not a regular file"},
      {"settings_file",
       [](const fs::path& folder) {
         fs::create_directories(folder / "xdg" / "KOR Zedud");
         EXPECT_EQ(mkfifo((folder / "xdg" / "KOR Zedud" / "Solvixar_X.ini").c_str(), 0600), 0);
         WriteText(folder / "matched_line.tpl", MatchedLine());
         SolverRun run = Batch("matched_line.tpl");
         run.extraEnv = {"XDG_CONFIG_HOME=" + (folder / "xdg").string()};
         return run;
       },
       0, "[kor_vxx] RESULT 0: OK - all steps are calculated\n"},
  };
  for (const Case& c : cases) {
    const fs::path folder = Folder(c.name);
    ProcessResult r = RunSolver(c.prepare(folder), folder);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
    std::string text = c.text;
    if (const size_t at = text.find('@'); at != std::string::npos)
      text.replace(at, 1, folder.string());
    EXPECT_NE(r.output.find(text), std::string::npos) << c.name << "\n" << r.output;
  }
}

// A failed step stores zeros only in the column of the input it drives: the
// column that step 1 computed at the same frequency stays byte for byte.
TEST_F(BatchFault, FailedSecondStepKeepsTheFirstStepsColumn) {
  const fs::path folder = Folder("two_steps");
  WriteText(folder / "two.tpl", TwoSteps(""));
  ProcessResult clean = RunSolver(Batch("two.tpl"), folder);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  const std::complex<double> s11 = SElement(folder / "matched_line.s", 1, 1);
  const std::complex<double> s21 = SElement(folder / "matched_line.s", 2, 1);
  // Lossless and matched: everything driven into port 1 arrives at port 2.
  EXPECT_NEAR(std::norm(s11) + std::norm(s21), 1.0, 0.03);
  EXPECT_GT(std::abs(SElement(folder / "matched_line.s", 1, 2)), 0.9);

  // Step 2 now needs a permittivity file that is not there.
  WriteText(folder / "two.tpl", TwoSteps("FILE missing;"));
  ProcessResult failed = RunSolver(Batch("two.tpl"), folder);
  EXPECT_EQ(failed.exitCode, 2) << failed.output;
  EXPECT_NE(failed.output.find(
                "[kor_vxx] ERROR in calculation (step 2 of 2, 10 GHz): Can't open "
                "diel.data file {" +
                (folder / "missing.eps").string() +
                "} for block 3: No such file or directory - the S-matrix of this step is zeros in "
                "the .s\n"),
            std::string::npos)
      << failed.output;
  EXPECT_EQ(SElement(folder / "matched_line.s", 1, 1), s11);
  EXPECT_EQ(SElement(folder / "matched_line.s", 2, 1), s21);
  EXPECT_EQ(SElement(folder / "matched_line.s", 1, 2), std::complex<double>(0, 0));
  EXPECT_EQ(SElement(folder / "matched_line.s", 2, 2), std::complex<double>(0, 0));
}

// A stop is a stop wherever it lands: result 3, no zeros over the column an
// earlier run stored, and the process ends soon.
TEST_F(BatchFault, StopDuringThePreparationIsAStop) {
  // Many evaluations per node make the permittivity fill last seconds.
  std::string slowEps = "1";
  for (int i = 0; i < 40; ++i) slowEps += "+0*sin(x*y+" + std::to_string(i) + ")";
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> task;  // the task that is stopped
  };
  const Case cases[] = {
      {"permittivity_fill",
       [&](const fs::path&) {
         return Replaced(
             Replaced(Replaced(MatchedLine(), "DELTA 0.5;", "DELTA 0.05;"), "#END_TOPOLOGY",
                      "BLOCK 3;\nRECT_STAT " + slowEps +
                          "; 0; 40; 0; 20;\nEND_B\n"
                          "#END_TOPOLOGY"),
             "#END_LINK", "T 3; 0; 0;\n#END_LINK");
       }},
      {"eps_file_read",
       [&](const fs::path& folder) {
         // A million records, most of them beyond the grid, read by every
         // one of the blocks.
         WriteText(folder / "big.eps", EpsFileBytes(1000, 1000, 1.0));
         std::string task = MatchedLine();
         for (int b = 3; b < 63; ++b) {
           task = Replaced(task, "#END_TOPOLOGY",
                           "BLOCK " + std::to_string(b) + ";\nFILE big;\nEND_B\n#END_TOPOLOGY");
           task = Replaced(task, "#END_LINK", "T " + std::to_string(b) + "; 0; 0;\n#END_LINK");
         }
         return task;
       }},
  };
  for (const Case& c : cases) {
    const fs::path folder = Folder(c.name);
    WriteText(folder / "matched_line.tpl", MatchedLine());
    ASSERT_EQ(RunSolver(Batch("matched_line.tpl"), folder).exitCode, 0) << c.name;
    const std::string earlier = ReadText(folder / "matched_line.s");

    WriteText(folder / "matched_line.tpl", c.task(folder));
    SolverRun run = Batch("matched_line.tpl");
    run.stopAfter = "Step 1 of 1: start";
    run.stopDelayMs = 50;
    ProcessResult r = RunSolver(run, folder);
    EXPECT_EQ(r.exitCode, 3) << c.name << "\n" << r.output;
    // The step loop itself saw the stop (not only the forced end).
    EXPECT_NE(r.output.find("[kor_vxx] STOPPED at step 1 of 1\n[kor_vxx] RESULT 3: STOPPED - "
                            "calculation is not finished\n"),
              std::string::npos)
        << c.name << "\n"
        << r.output;
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << c.name << "\n" << r.output;
    // Generous: the program gives itself 2 s.
    EXPECT_LT(r.secondsAfterStop, 10.0) << c.name;
    EXPECT_TRUE(ReadText(folder / "matched_line.s") == earlier) << c.name;
  }
}

// A stop while the program reads a long port signal file (which it does not
// interrupt): a second SIGTERM, a moment after the first (a second
// request), ends it at once, with result 3.
TEST_F(BatchFault, SecondSignalEndsTheProgram) {
  const fs::path folder = Folder("second_signal");
  std::string samples;
  for (int i = 0; i < 3000000; ++i) samples += std::to_string(i) + "e-6 0.5\n";
  WriteText(folder / "long.sig", samples);
  WriteText(folder / "matched_line.tpl", Replaced(MatchedLine(), "2; 1; 0;", "2; [long]; 0;"));
  SolverRun run = Batch("matched_line.tpl");
  run.stopAfter = "Step 1 of 1: start";
  run.stopDelayMs = 50;
  run.signalCount = 2;
  run.signalGapMs = 2000;
  ProcessResult r = RunSolver(run, folder);
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("[kor_vxx] RESULT 3: STOPPED - calculation is not finished\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
  EXPECT_LT(r.secondsAfterStop, 10.0);
}

// A card that was asked for but is not there: the console says where the
// step runs instead.
TEST_F(BatchFault, MissingCardIsNamedOnTheConsole) {
  const fs::path folder = Folder("missing_card");
  WriteText(folder / "matched_line.tpl", MatchedLine());
  SolverRun run = Batch("matched_line.tpl");
  run.args = {"/Ar", "/GPU:7", "matched_line.tpl"};
  run.extraEnv = {"KOR_GPU_MIN_NODES=1", "KOR_OPENCL_DEVICE_TYPE=all",
                  std::string("POCL_CACHE_DIR=") + KOR_TEST_TMP_DIR + "/pocl_cache",
                  "ASAN_OPTIONS=detect_leaks=0:use_sigaltstack=0"};
  ProcessResult r = RunSolver(run, folder);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("[kor_vxx] Step runs on CPU ("), std::string::npos) << r.output;
}

// Names as long as a folder entry allows: the signal file's name fits, and
// so must every temporary name of the files rewritten whole.
TEST_F(BatchFault, LongestNamesAreWritten) {
  const fs::path folder = Folder("long_names");
  const std::string name(250, 'n');
  WriteText(folder / "matched_line.tpl",
            Replaced(Replaced(MatchedLine(), "FILE matched_line;", "FILE " + name + ";"),
                     "SMATRIX matched_line;", "SMATRIX " + name + ";"));
  ProcessResult r = RunSolver(Batch("matched_line.tpl"), folder);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* ext : {".t", ".ex", ".tt", ".s"})
    EXPECT_TRUE(fs::is_regular_file(folder / (name + ext))) << ext;
  EXPECT_GT(std::abs(SElement(folder / (name + ".s"), 2, 1)), 0.9);
}

// An S-matrix file kept as a link into a shared folder receives its column
// there; a read-only one keeps its mode (or is refused, for a user without
// the right to write it).
TEST_F(BatchFault, LinkedAndReadOnlySMatrixFiles) {
  const fs::path folder = Folder("links");
  fs::create_directories(folder / "shared");
  WriteText(folder / "matched_line.tpl", MatchedLine());
  fs::create_symlink("shared/all.s", folder / "matched_line.s");
  ProcessResult linked = RunSolver(Batch("matched_line.tpl"), folder);
  ASSERT_EQ(linked.exitCode, 0) << linked.output;
  EXPECT_TRUE(fs::is_symlink(folder / "matched_line.s"));
  EXPECT_GT(std::abs(SElement(folder / "shared" / "all.s", 2, 1)), 0.9);

  fs::remove(folder / "matched_line.s");
  fs::copy_file(folder / "shared" / "all.s", folder / "matched_line.s");
  fs::permissions(folder / "matched_line.s", fs::perms::owner_read | fs::perms::group_read);
  const std::string before = ReadText(folder / "matched_line.s");
  ProcessResult readOnly = RunSolver(Batch("matched_line.tpl"), folder);
  EXPECT_EQ(fs::status(folder / "matched_line.s").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
  if (geteuid() == 0) {
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.output;  // root may write it
  } else {
    EXPECT_EQ(readOnly.exitCode, 2) << readOnly.output;
    EXPECT_TRUE(ReadText(folder / "matched_line.s") == before);
  }
}

}  // namespace
