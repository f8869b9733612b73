// The shipped straight line run into an S-matrix file that earlier runs
// filled: a whole file takes the new record beside its own, a damaged one is
// refused, left as it was, and the run says so with result 2.

#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <string>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_store.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::ReadText;
using kor::app::testing::RunSolver;

class SMatrixMergeProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  // The shipped line without its field frames in a folder of its own, and
  // its straight_line.s holding both columns at four other frequencies, as
  // four earlier runs of a two-port task leave it.
  fs::path Prepare(const std::string& name) {
    const fs::path folder = folder_ / name;
    fs::create_directories(folder / "xdg");
    std::string task =
        ReadText(fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl");
    task.replace(task.find("\nFIELDS\n"), 8, "\n");
    EXPECT_TRUE(platform::WriteFileAtomically((folder / "line.tpl").string(), task,
                                              platform::AtomicFileWriter::Links::kFollow));
    const std::string sFile = (folder / "straight_line.s").string();
    for (double frequency : {6e9, 8e9, 12e9, 14e9})
      for (int column = 1; column <= 2; ++column) {
        const std::complex<double> values[2] = {{0.1, frequency * 1e-10}, {0.9, -0.1 * column}};
        EXPECT_EQ(kor::StoreSMatrixColumn(column, sFile, values, frequency, 2), 0);
      }
    return folder;
  }

  ProcessResult Run(const fs::path& folder) {
    return RunSolver({"/Ar", "line.tpl"}, folder, "",
                     {"XDG_CONFIG_HOME=" + (folder / "xdg").string()});
  }
};

TEST_F(SMatrixMergeProcess, AWholeFileKeepsItsRecordsBesideTheNewOne) {
  const fs::path folder = Prepare("whole");
  const ProcessResult r = Run(folder);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  kor::SMatrixFileContents contents;
  ASSERT_EQ(contents.Read((folder / "straight_line.s").string()), 0);
  ASSERT_EQ(contents.recordCount(), 5);
  const double expected[5] = {6e9, 8e9, 10e9, 12e9, 14e9};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(contents.frequency(j), expected[j]) << j;
  EXPECT_EQ(contents.matrix(0)[0], std::complex<double>(0.1, 0.6));
  // The line's own record: nearly all of the wave passes.
  EXPECT_GT(std::abs(contents.matrix(2)[2]), 0.95);
}

// The 30-byte port table line repeated three times made the file read as
// empty: the run wrote its one record over the four and said RESULT 0.
TEST_F(SMatrixMergeProcess, ADamagedFileIsRefusedAndKept) {
  const fs::path folder = Prepare("damaged");
  const fs::path sFile = folder / "straight_line.s";
  std::string bytes = ReadText(sFile);
  // Signature, line count, version text, producer text, then the port table.
  const size_t portTable = 14 + (2 + 16 + 2) + (2 + 50 + 2);
  const std::string line = bytes.substr(portTable, 30);
  ASSERT_EQ(line.substr(0, 4), std::string("\x1a\0\0\0", 4));  // 26 bytes, P = 0
  bytes.insert(portTable, line + line + line);
  EXPECT_TRUE(platform::WriteFileAtomically(sFile.string(), bytes,
                                            platform::AtomicFileWriter::Links::kFollow));
  const ProcessResult r = Run(folder);
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("[kor_vxx] RESULT 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Save: error when save to " + sFile.string() + " from file {" +
                          (folder / "straight_line.t").string() + "}: not an S-matrix file"),
            std::string::npos)
      << r.output;
  EXPECT_TRUE(ReadText(sFile) == bytes) << "the damaged file was changed";
}

}  // namespace
