// Output formats that the format check accepts, run through the program: the
// signal file stays readable and the S-matrix is the one of the defaults.

#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::RunSolver;

class OutputFormatProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  // Runs the straight line without its field frames in its own folder with
  // the stored settings; the elements of the .s (row-major).
  std::vector<std::complex<double>> RunLine(const std::string& name, const std::string& settings) {
    const fs::path folder = folder_ / name;
    fs::create_directories(folder / "xdg" / "KOR Zedud");
    std::string task;
    EXPECT_TRUE(platform::ReadWholeFile(
        (fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl").string(), task));
    for (const std::string line : {"\nFIELDS\n", "\nTOPOLOGY\n"})
      task.replace(task.find(line), line.size(), "\n");
    EXPECT_TRUE(platform::WriteFileAtomically((folder / "line.tpl").string(), task));
    EXPECT_TRUE(
        platform::WriteFileAtomically((folder / "xdg" / "KOR Zedud" / "Solvixar_X.ini").string(),
                                      "[Solvix_H%20Config]\n" + settings));
    ProcessResult r = RunSolver({"/Ar", "line.tpl"}, folder, "",
                                {"XDG_CONFIG_HOME=" + (folder / "xdg").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    kor::SMatrixFileContents contents;
    EXPECT_EQ(contents.Read((folder / "straight_line.s").string()), 0);
    if (contents.recordCount() != 1) return {};
    const int d = contents.head(0).dimension;
    return {contents.matrix(0), contents.matrix(0) + d * d};
  }
};

// Every column of these formats can fill its width (or has none): the
// columns still stand apart, and the matrix has both inputs with the
// values of the default formats.
TEST_F(OutputFormatProcess, FormatsThatFillTheirWidthGiveTheDefaultsMatrix) {
  const std::vector<std::complex<double>> defaults = RunLine("defaults", "");
  ASSERT_EQ(defaults.size(), 4u);
  // The line is matched: a small reflection, nearly all of the wave passes.
  EXPECT_LT(std::abs(defaults[0]), 0.2);
  EXPECT_GT(std::abs(defaults[2]), 0.95);
  const std::vector<std::complex<double>> filled =
      RunLine("filled",
              "OutputFormatnT=%d\nOutputFormatnB=%3d\nOutputFormatdInp=%12.10f\n"
              "OutputFormatdOut=%e\n");
  ASSERT_EQ(filled.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    // %12.10f keeps ten decimals of the incident values, %e six digits.
    EXPECT_NEAR(filled[k].real(), defaults[k].real(), 1e-4) << k;
    EXPECT_NEAR(filled[k].imag(), defaults[k].imag(), 1e-4) << k;
  }
}

}  // namespace
