// Output formats that the format check accepts, run through the program: the
// signal file stays readable and the S-matrix is the one of the defaults.

#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::RunSolver;

// How the straight line is run: its drive amplitude, and whether it writes
// its topology file.
struct LineVariant {
  const char* drive = "1";
  bool topology = false;
};

class OutputFormatProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  // Runs the straight line without its field frames in its own folder with
  // the stored settings; the elements of the .s (row-major).
  std::vector<std::complex<double>> RunLine(const std::string& name, const std::string& settings,
                                            const LineVariant& variant = {}) {
    const fs::path folder = folder_ / name;
    fs::create_directories(folder / "xdg" / "KOR Zedud");
    std::string task;
    EXPECT_TRUE(platform::ReadWholeFile(
        (fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl").string(), task));
    task.replace(task.find("\nFIELDS\n"), 8, "\n");
    if (!variant.topology) task.replace(task.find("\nTOPOLOGY\n"), 10, "\n");
    const std::string drive = "INPUT_X ; 0; 20; 0; 2; 1; 0;";
    task.replace(task.find(drive), drive.size(),
                 std::string("INPUT_X ; 0; 20; 0; 2; ") + variant.drive + "; 0;");
    EXPECT_TRUE(kor_test::WriteTestFile((folder / "line.tpl").string(), task));
    EXPECT_TRUE(kor_test::WriteTestFile((folder / "xdg" / "KOR Zedud" / "Solvixar_X.ini").string(),
                                        "[Solvix_H%20Config]\n" + settings));
    ProcessResult r = RunSolver({"/Ar", "line.tpl"}, folder, "",
                                {"XDG_CONFIG_HOME=" + (folder / "xdg").string()});
    output_ = r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    kor::SMatrixFileContents contents;
    EXPECT_EQ(contents.Read((folder / "straight_line.s").string()), 0);
    if (contents.recordCount() != 1) return {};
    const int d = contents.head(0).dimension;
    return {contents.matrix(0), contents.matrix(0) + d * d};
  }

  // What the last RunLine printed.
  std::string output_;

  std::string ResultFile(const std::string& name, const std::string& file) {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile((folder_ / name / file).string(), text)) << name << file;
    return text;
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

// Formats that once passed the check but wrote numbers that read back
// wrong: times of neighbouring steps that run together (S21 of the line came
// out 0.8955 for 0.9899 with %9.2e), and amplitudes below 1e-4 whose
// trailing 0 joined the exponent (a line driven at 1e-3). Beside them
// formats that are fine. Whatever the check decides, the run's S-matrix is
// the defaults' within what the accepted formats print.
TEST_F(OutputFormatProcess, EveryFormatTheCheckLeavesGivesTheDefaultsMatrix) {
  struct Case {
    const char* name;
    const char* settings;
    LineVariant variant;
    double tolerance;  // 0: the default formats are used, the matrix is the same
  } cases[] = {
      {"time_9_2e", "OutputFormatdT=%9.2e\n", {}, 0},
      {"time_3g", "OutputFormatdT=%.3g\n", {}, 0},
      {"time_0e", "OutputFormatdT=%.0e\n", {}, 0},
      {"time_5_1g", "OutputFormatdT=%5.1g\n", {}, 0},
      // Seven digits as the default, and more.
      {"time_14_6e", "OutputFormatdT=%14.6e\n", {}, 1e-5},
      {"time_20_12e", "OutputFormatdT=%20.12e\n", {}, 1e-5},
      {"amplitude_g0", "OutputFormatdInp=%#15.7g0\nOutputFormatdOut=%#15.7g0\n", {"1e-3"}, 0},
      // Five digits behind the point of the exponent form: 5e-6 of the values.
      {"amplitude_12_5e", "OutputFormatdInp=%12.5e\nOutputFormatdOut=%12.5e\n", {"1e-3"}, 1e-4},
  };
  const std::vector<std::complex<double>> defaults = RunLine("defaults", "");
  const std::vector<std::complex<double>> small = RunLine("small", "", {"1e-3"});
  ASSERT_EQ(defaults.size(), 4u);
  ASSERT_EQ(small.size(), 4u);
  // A linear line: the drive's amplitude changes nothing.
  EXPECT_NEAR(std::abs(small[2] - defaults[2]), 0, 1e-4);
  for (const Case& c : cases) {
    const std::vector<std::complex<double>>& expected =
        std::string(c.variant.drive) == "1" ? defaults : small;
    const std::vector<std::complex<double>> got = RunLine(c.name, c.settings, c.variant);
    ASSERT_EQ(got.size(), 4u) << c.name;
    for (size_t k = 0; k < 4; ++k) {
      if (c.tolerance == 0) {
        EXPECT_EQ(got[k], expected[k]) << c.name << " element " << k;
      } else {
        EXPECT_NEAR(got[k].real(), expected[k].real(), c.tolerance) << c.name << " " << k;
        EXPECT_NEAR(got[k].imag(), expected[k].imag(), c.tolerance) << c.name << " " << k;
      }
    }
  }
}

// A field format whose numbers do not read back is not used: the topology
// file's grid stays the raw values of the default.
TEST_F(OutputFormatProcess, AFieldFormatThatDoesNotReadBackWritesRawValues) {
  RunLine("defaults", "", {"1", true});
  RunLine("field_e5", "OutputFormatdOutField=%15.7ge5\n", {"1", true});
  const std::string defaults = ResultFile("defaults", "straight_line.tt");
  ASSERT_FALSE(defaults.empty());
  const std::string got = ResultFile("field_e5", "straight_line.tt");
  EXPECT_TRUE(got == defaults) << "the topology file differs from the defaults' (" << got.size()
                               << " bytes for " << defaults.size() << ")";
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Hand-edited profiles whose formats hold a line feed, a CR or a TAB (the
// profile's escapes): the scattered-wave column lost S21, the others failed
// the run. Each is refused, said once on the console, and the run is the
// defaults' run.
TEST_F(OutputFormatProcess, FormatsWithAControlCharacterAreRefusedAndSaidOnce) {
  const struct {
    const char* name;
    const char* settings;
    const char* refusal;
  } cases[] = {
      {"scattered_lf", "OutputFormatdOut=\"%15.7g\\n\"\n",
       "[kor_vxx] WARNING: OutputFormatdOut: The format \"%15.7g\\n\" of \"Scattering - double\" "
       "is refused: it holds a control character; the default \"%15.7g\" is used\n"},
      {"incident_lf", "OutputFormatdInp=\"%15.7g\\n\"\n", "OutputFormatdInp: The format"},
      {"time_cr", "OutputFormatdT=\"%15.7g\\r\"\n", "OutputFormatdT: The format"},
      {"block_lf", "OutputFormatnB=\"%4d\\n\"\n", "OutputFormatnB: The format"},
      {"step_lf", "OutputFormatnT=\"%9d\\n\"\n", "OutputFormatnT: The format"},
      {"step_tab", "OutputFormatnT=\"\\t%9d\"\n",
       "[kor_vxx] WARNING: OutputFormatnT: The format \"\\t%9d\" of \"Time discret - int\" is "
       "refused: it holds a control character; the default \"%9d\" is used\n"},
      // Bytes of a character outside ASCII are shown escaped as well.
      {"step_latin", "OutputFormatnT=\"%9d\xb0\\n\"\n",
       "[kor_vxx] WARNING: OutputFormatnT: The format \"%9d\\xb0\\n\" of \"Time discret - int\" "
       "is refused: it holds a control character; the default \"%9d\" is used\n"},
  };
  const std::vector<std::complex<double>> defaults = RunLine("defaults", "");
  ASSERT_EQ(defaults.size(), 4u);
  EXPECT_EQ(output_.find("WARNING"), std::string::npos) << output_;
  for (const auto& c : cases) {
    const std::vector<std::complex<double>> got = RunLine(c.name, c.settings);
    EXPECT_TRUE(got == defaults) << c.name << ": " << got.size() << " elements";
    EXPECT_EQ(Occurrences(output_, c.refusal), 1u) << c.name << "\n" << output_;
    EXPECT_EQ(Occurrences(output_, "WARNING"), 1u) << c.name << "\n" << output_;
  }
}

// A field format with a line feed put every value on a line of its own:
// refused, the topology file keeps the default raw values.
TEST_F(OutputFormatProcess, AFieldFormatWithALineFeedWritesRawValues) {
  RunLine("defaults", "", {"1", true});
  RunLine("field_lf", "OutputFormatdOutField=\"%12.5e\\n\"\n", {"1", true});
  EXPECT_EQ(Occurrences(output_,
                        "WARNING: OutputFormatdOutField: The format \"%12.5e\\n\" of "
                        "\"Field\" is refused: it holds a control character; the "
                        "default (raw 8-byte values) is used\n"),
            1u)
      << output_;
  const std::string defaults = ResultFile("defaults", "straight_line.tt");
  ASSERT_FALSE(defaults.empty());
  const std::string got = ResultFile("field_lf", "straight_line.tt");
  EXPECT_TRUE(got == defaults) << "the topology file differs from the defaults' (" << got.size()
                               << " bytes for " << defaults.size() << ")";
}

}  // namespace
