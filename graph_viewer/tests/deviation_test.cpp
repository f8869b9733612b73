// The deviation tools: random perturbation of an emitter file and the
// pattern at the angles of a required pattern.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "graph_viewer/deviation_tools.h"
#include "graph_viewer/pattern_array.h"
#include "graph_viewer/random_sequence.h"
#include "pattern_test_files.h"
#include "platform/text_lines.h"

using namespace kor;

// The process environment, copied so that each spawned child gets the parent's settings plus the
// two variables that switch on the child test.
extern char** environ;

using namespace patterntest;

namespace {

// Splits a file's text into lines with the platform splitter, so tests can index rows directly:
// the frequency, count and expression lines come first.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  platform::ForEachLine(ReadText(path), [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// These are the first five values from state 1. For example, 1·214013 + 2531011 = 2745024, and
// 2745024 >> 16 = 41, which masked with 0x7fff stays 41.
TEST(RandomSequence, StartsWithTheClassicValues) {
  RandomSequence sequence;
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(sequence.Next(), expected);
}

// The second call draws 18467, but a range of 0 makes the shift exactly zero whatever the draw, so
// an exact equality holds.
TEST(RandomSequence, DeviationSpansTheRangeBothWays) {
  RandomSequence sequence;
  // r = 41: 5 + (82/32767 − 1)·2
  EXPECT_DOUBLE_EQ(RandomDeviation(5.0, 2.0, sequence), 5.0 + (82.0 / 32767 - 1) * 2.0);
  EXPECT_EQ(RandomDeviation(5.0, 0.0, sequence), 5.0);
}

// Three emitters: the first has no sector or element text, the second has a sector wrapping
// through 0 (300 to 60) with cos(f), and the third has a 10 to 20 sector but no element text.
const char* kSource =
    "Frequence = 1.5 Ghz;\r\n"
    "N = 3;\r\n"
    "1.\r\n"
    "1   X = 10 mm; Y = -2.5 mm; Amplitude = 2; Faza = 30 degree;\r\n"
    "2   X = 0.125 mm; Y = 7 mm; Amplitude = 0.5; Faza = -45 degree; FiMin = 300 degree; FiMax = "
    "60 degree; cos(f)\r\n"
    "3   X = 1 mm; Y = 2 mm; Amplitude = 1; Faza = 0 degree; FiMin = 10 degree; FiMax = 20 "
    "degree;\r\n";

// Ranges of 0 keep every value; short lines come back in the long form and
// the expression line keeps its own line.
TEST(Deviation, ZeroRangesRewriteTheFileUnchangedInValue) {
  const std::string source = Scratch("deviation_source.dat");
  const std::string destination = Scratch("deviation_zero.dat");
  WriteText(source, kSource);
  RandomSequence random;
  // The four ranges follow DeviationInputs order: X mm, Y mm, amplitude percent, phase degrees. An
  // empty string back means the file was written.
  EXPECT_EQ(MakeDeviationFile({source, destination, 0, 0, 0, 0}, random), "");
  EXPECT_EQ(ReadText(destination),
            "Frequence = 1.5 Ghz;\r\n"
            "N = 3;\r\n"
            "1.\r\n"
            "1   X = 10 mm; Y = -2.5 mm; Amplitude = 2; Faza = 30 degree; FiMin = -180 degree; "
            "FiMax = 180 degree; 1.\r\n"
            "2   X = 0.125 mm; Y = 7 mm; Amplitude = 0.5; Faza = -45 degree; FiMin = 300 degree; "
            "FiMax = 60 degree; "
            "cos(f)\r\n"
            "3   X = 1 mm; Y = 2 mm; Amplitude = 1; Faza = 0 degree; FiMin = -180 degree; FiMax = "
            "180 degree; 1.\r\n");
}

// The amplitude range is a percentage of the value, so 10 % of 2 gives ±0.2. Sixty emitters give
// enough draws to reach both outer tenths.
TEST(Deviation, TenPercentOfTwoStaysWithin1Point8And2Point2) {
  std::vector<TestEmitter> emitters(60);
  for (TestEmitter& e : emitters) e.amplitude = 2;
  const std::string source = Scratch("deviation_ten_source.dat");
  const std::string destination = Scratch("deviation_ten.dat");
  WriteText(source, DatText(1.0, emitters));
  RandomSequence random;
  ASSERT_EQ(MakeDeviationFile({source, destination, 0, 0, 10, 0}, random), "");
  c2DArray result;
  result.OpenInput(destination);
  ASSERT_FALSE(result.HasError()) << result.GetErrorText();
  double low = 3, high = 0;
  for (int i = 0; i < 60; ++i) {
    double x, y, amplitude, phase;
    result.GetEmitter(i, x, y, amplitude, phase);
    // The X and phase ranges are 0, so these fields keep their source value exactly, although
    // draws are still taken for them.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(phase, 0);
    low = std::min(low, amplitude);
    high = std::max(high, amplitude);
  }
  EXPECT_GE(low, 1.8);
  EXPECT_LE(high, 2.2);
  EXPECT_LT(low, 1.9);  // the draws spread over the range
  EXPECT_GT(high, 2.1);
}

// Each emitter draws amplitude, phase, X, Y in this order.
TEST(Deviation, FourDrawsPerEmitterInOrder) {
  const std::string source = Scratch("deviation_order_source.dat");
  const std::string destination = Scratch("deviation_order.dat");
  WriteText(source,
            "Frequence = 1 Ghz;\nN = 1;\n1.\n1   X = 10 mm; Y = 20 mm; Amplitude = 4; Faza = 50 "
            "degree;\n");
  RandomSequence random;
  // Ranges of X 1 mm, Y 2 mm, amplitude 50 % (±2 on 4) and phase 30 degrees. The draws go 41,
  // 18467, 6334, 26500, so amplitude 4 + (82/32767 − 1)·2 ≈ 2.005 and phase ≈ 53.815.
  ASSERT_EQ(MakeDeviationFile({source, destination, 1, 2, 50, 30}, random), "");
  const auto moved = [](double value, int r, double range) {
    return value + (r * 2.0 / 32767 - 1) * range;
  };
  const std::string expected = platform::FormatC(
      "1   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree; FiMin = -180 degree; FiMax "
      "= 180 degree; 1.",
      moved(10, 6334, 1), moved(20, 26500, 2), moved(4, 41, 2), moved(50, 18467, 30));
  // Row 3 is the first emitter row. The expected text shows a short source row written back in the
  // long form with the full sector and "1.".
  EXPECT_EQ(Lines(destination)[3], expected);
}

// One sequence shared by both calls keeps advancing, so the second file is built from the next
// eight draws and cannot match the first.
TEST(Deviation, TwoDeviationsInOneRunDiffer) {
  const std::string source = Scratch("deviation_twice_source.dat");
  WriteText(source, kSource);
  RandomSequence random;
  const std::string first = Scratch("deviation_first.dat");
  const std::string second = Scratch("deviation_second.dat");
  ASSERT_EQ(MakeDeviationFile({source, first, 1, 1, 10, 10}, random), "");
  ASSERT_EQ(MakeDeviationFile({source, second, 1, 1, 10, 10}, random), "");
  EXPECT_NE(ReadText(first), ReadText(second));
}

// Run by the next test in a child process: the first deviation of a fresh
// process, with the program's own sequence.
TEST(Deviation, FirstOfAProcess) {
  // Only the parent test sets these variables, so in an ordinary run this test skips instead of
  // writing files.
  const char* out = std::getenv("KOR_DEVIATION_OUT");
  const char* source = std::getenv("KOR_DEVIATION_SOURCE");
  if (!out || !source) GTEST_SKIP() << "run by Deviation.FirstAfterStartIsTheSameInEveryRun";
  // Nothing in the child draws from the program's sequence before this call, so it starts at state
  // 1.
  ASSERT_EQ(MakeDeviationFile({source, out, 1, 1, 10, 10}, UiRandomSequence()), "");
}

TEST(Deviation, FirstAfterStartIsTheSameInEveryRun) {
  const std::string source = Scratch("deviation_process_source.dat");
  WriteText(source, kSource);
  std::vector<std::string> results;
  // Each run is a separate process running only the child test, so each starts with a program
  // sequence that has never been used.
  for (int run = 0; run < 2; ++run) {
    const std::string out = Scratch(platform::FormatC("deviation_process_%d.dat", run));
    std::remove(out.c_str());
    std::vector<std::string> env;
    // envp holds pointers into these strings, so env must stay alive and unchanged until
    // posix_spawn has returned.
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("KOR_DEVIATION_OUT=" + out);
    env.push_back("KOR_DEVIATION_SOURCE=" + source);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // On Linux, /proc/self/exe names the running test binary, so the child is this same
    // executable.
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=Deviation.FirstOfAProcess";
    char* argv[] = {self.data(), filter.data(), nullptr};
    // The child's standard output goes to /dev/null, so its gtest report does not mix with the
    // parent's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A failed assertion in the child makes gtest exit with a non-zero status, so this also
    // catches a child whose deviation failed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    results.push_back(ReadText(out));
  }
  // A non-empty check is needed because two runs that both wrote nothing would also compare equal.
  ASSERT_FALSE(results[0].empty());
  EXPECT_EQ(results[0], results[1]);
  // And it is the deviation of a sequence that starts at 1.
  RandomSequence fresh;
  const std::string expected = Scratch("deviation_process_expected.dat");
  ASSERT_EQ(MakeDeviationFile({source, expected, 1, 1, 10, 10}, fresh), "");
  EXPECT_EQ(results[0], ReadText(expected));
}

// The load and open failures come back as the tool's result, carrying the system's reason text
// after the file name.
TEST(Deviation, AFailedLoadIsTheError) {
  RandomSequence random;
  const std::string missing = Scratch("no_such_deviation_source.dat");
  EXPECT_EQ(MakeDeviationFile({missing, Scratch("deviation_never.dat"), 0, 0, 0, 0}, random),
            "Error when open input data file " + missing + ": No such file or directory");
  const std::string source = Scratch("deviation_source.dat");
  WriteText(source, kSource);
  EXPECT_EQ(MakeDeviationFile({source, "", 0, 0, 0, 0}, random), "Output File name is NULL");
  const std::string noFolder = Scratch("no_such_folder/out.dat");
  EXPECT_EQ(MakeDeviationFile({source, noFolder, 0, 0, 0, 0}, random),
            "Error when open output data file " + noFolder + ": No such file or directory");
}

TEST(RequiredPattern, Messages) {
  const std::string emitters = Scratch("required_emitters.dat");
  WriteText(emitters, kSource);
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"one_line", "! angle amplitude\n10 0.5\nno numbers here\n",
       "Error in optimization file %s. Number Angles points  = 1 < 2"},
      {"no_lines", "", "Error in optimization file %s. Number Angles points  = 0 < 2"},
      // A value that parses but is no number is refused with its line
      // (lines counted from 1, a line longer than one read counted once).
      {"nan_amplitude", "0 1\r\n! note\r\nnan 1\r\n90 1\r\n",
       "Line 3 of optimization file %s: value is not a finite number"},
      {"infinite_amplitude", "0 1\n10 inf\n",
       "Line 2 of optimization file %s: value is not a finite number"},
      {"after_long_line", "!" + std::string(2500, 'x') + "\n0 1\n90 -nan\n",
       "Line 3 of optimization file %s: value is not a finite number"},
  };
  // Each expected text is a format with the .opt path put in for %s, because every message names
  // the file it refers to.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Scratch(std::string("required_") + c.name + ".opt");
    WriteText(path, c.text);
    EXPECT_EQ(CalculateDeviationPattern({Scratch("required.dev"), emitters, path}),
              platform::FormatC(c.expected.c_str(), path.c_str()));
  }
  // An empty .opt name gets its own message with empty braces, while an empty output name gets the
  // same text as the deviation tool.
  EXPECT_EQ(CalculateDeviationPattern({Scratch("required.dev"), emitters, ""}),
            "Error: File name for required directional pattern is bad {}");
  const std::string good = Scratch("required_good.opt");
  WriteText(good, "0 1\n90 1\n");
  EXPECT_EQ(CalculateDeviationPattern({"", emitters, good}), "Output File name is NULL");
  const std::string missing = Scratch("no_such.opt");
  EXPECT_EQ(CalculateDeviationPattern({Scratch("required.dev"), emitters, missing}),
            "Error when open optimization file " + missing + ": No such file or directory");
}

// 8 isotropic emitters λ/2 apart, broadside: the computed column is
// |sin(Nψ/2)/sin(ψ/2)| / (1.001·√M) with M = 64, at the .opt angles in the
// file's order, comment lines skipped. Nulls sit within 1e-10: the program
// turns degrees into radians with its truncated pi.
TEST(RequiredPattern, DeviationFileColumns) {
  const double frequencyGHz = 1.0;
  // At half-wavelength spacing, k·spacing = π, so ψ = π·cos θ. At 90 degrees ψ = 0 and all eight
  // emitters add in phase.
  const double spacing = WavelengthMm(frequencyGHz) / 2;
  const std::string emitters = Scratch("dev_emitters.dat");
  WriteText(emitters,
            DatText(frequencyGHz, patterntest::LinearArray(std::vector<double>(8, 1.0), spacing)));
  std::string opt = "! required pattern\r\n";
  std::vector<double> angles = {90, 0, 10, 33.5, 60, 75, 89, 120, 180, -30};
  for (size_t i = 0; i < angles.size(); ++i) {
    opt += platform::FormatC("%g %g\r\n", angles[i], 0.1 * static_cast<double>(i));
    // A line without numbers is skipped and not counted, so the rows still follow the angle list
    // one to one.
    if (i == 4) opt += "comment\r\n";
  }
  const std::string optPath = Scratch("dev_required.opt");
  const std::string devPath = Scratch("dev_result.dev");
  WriteText(optPath, opt);
  ASSERT_EQ(CalculateDeviationPattern({devPath, emitters, optPath}), "");
  const std::vector<std::string> lines = Lines(devPath);
  // The file has one header row plus one row per accepted angle, and the skipped lines leave no
  // row.
  ASSERT_EQ(lines.size(), angles.size() + 1);
  EXPECT_EQ(lines[0], "!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern");
  const double k = 2 * kTruePi / WavelengthMm(frequencyGHz);
  for (size_t i = 0; i < angles.size(); ++i) {
    double degrees = 0, required = 0, computed = 0;
    ASSERT_EQ(
        platform::SscanfC(lines[i + 1].c_str(), "%lg\t%lg\t%lg", &degrees, &required, &computed),
        3);
    EXPECT_NEAR(degrees, angles[i], 1e-9);
    EXPECT_NEAR(required, 0.1 * static_cast<double>(i), 1e-12);
    const double psi = k * spacing * std::cos(angles[i] * kTruePi / 180);
    const double factor = std::fabs(std::sin(psi / 2)) < 1e-12
                              ? 8
                              : std::fabs(std::sin(8 * psi / 2) / std::sin(psi / 2));
    const double expected = factor / (1.001 * 8);
    // The relative 5e-6 allows for the six significant digits of %lg. The absolute 1e-10 covers
    // the nulls, where the relative part is near zero.
    EXPECT_NEAR(computed, expected, 5e-6 * expected + 1e-10) << lines[i + 1];
  }
  // No blank line may appear anywhere, neither after the header nor between rows.
  EXPECT_EQ(ReadText(devPath).find("\n\n"), std::string::npos);
}

// The required grid takes the emitters' sectors and element factors too.
TEST(RequiredPattern, ElementShapesAreCopied) {
  // A single emitter's peak power is 1, so its normalisation is 1.001·1. Its column is therefore
  // the element factor over 1.001 inside the sector.
  TestEmitter e;
  e.element = "cos(f)";
  e.fiMin = -90;
  e.fiMax = 90;
  const std::string emitters = Scratch("dev_shape.dat");
  WriteText(emitters, DatText(1.0, {e}));
  const std::string optPath = Scratch("dev_shape.opt");
  WriteText(optPath, "0 1\n60 1\n180 1\n");
  const std::string devPath = Scratch("dev_shape.dev");
  ASSERT_EQ(CalculateDeviationPattern({devPath, emitters, optPath}), "");
  const std::vector<std::string> lines = Lines(devPath);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], platform::FormatC("0\t1\t%lg", 1 / 1.001));
  EXPECT_EQ(lines[2], platform::FormatC("60\t1\t%lg", 0.5 / 1.001));
  double degrees, required, computed;
  ASSERT_EQ(platform::SscanfC(lines[3].c_str(), "%lg\t%lg\t%lg", &degrees, &required, &computed),
            3);
  // 180 degrees lies outside the −90 to 90 sector, so the emitter adds nothing there.
  EXPECT_LT(computed, 1e-30);  // outside the sector
}

// A file saved as UTF-8 with a byte-order mark keeps its first row; the
// mark alone before a comment changes nothing either.
TEST(RequiredPattern, AByteOrderMarkIsNoPartOfTheFirstRow) {
  const std::string emitters = Scratch("bom_emitters.dat");
  WriteText(emitters, kSource);
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> degrees;
  } cases[] = {
      {"bom_row",
       "\xEF\xBB\xBF"
       "0 1\r\n90 0.5\r\n",
       {"0", "90"}},
      {"bom_comment",
       "\xEF\xBB\xBF"
       "! angle amplitude\n30 1\n60 1\n",
       {"30", "60"}},
      {"no_bom", "10 1\n20 1\n", {"10", "20"}},
      {"bom_cut",
       "\xEF\xBB"
       "5 1\n15 1\n",
       {"15"}},  // no whole mark: a row that is no row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string optPath = Scratch(std::string(c.name) + ".opt");
    const std::string devPath = Scratch(std::string(c.name) + ".dev");
    WriteText(optPath, c.text);
    const std::string error = CalculateDeviationPattern({devPath, emitters, optPath});
    // A case listing fewer than two angles expects the tool to refuse the file for having a single
    // row.
    if (c.degrees.size() < 2) {
      EXPECT_EQ(error,
                platform::FormatC("Error in optimization file %s. Number Angles points  = 1 < 2",
                                  optPath.c_str()));
      continue;
    }
    ASSERT_EQ(error, "");
    const std::vector<std::string> lines = Lines(devPath);
    ASSERT_EQ(lines.size(), c.degrees.size() + 1);
    // The first tab-separated field is the angle as written, so matching "0" or "30" shows the
    // mark did not spoil the first row.
    for (size_t i = 0; i < c.degrees.size(); ++i)
      EXPECT_EQ(lines[i + 1].substr(0, lines[i + 1].find('\t')), c.degrees[i]);
  }
}

// Blanks around a number are accepted, but a decimal comma, an empty field, a word, inf, nan or
// two numbers are refused with the field's label.
TEST(DeviationFields, Table) {
  struct Case {
    DeviationFields fields;
    std::string message;
  } cases[] = {
      {{"a.dat", "b.dat", "0", "1.5", " 10 ", "-5"}, ""},
      {{"a.dat", "b.dat", "1e-3", "0", "10", "10"}, ""},
      {{"a.dat", "b.dat", "1,5", "0", "10", "10"}, "X mm: Enter a number."},
      {{"a.dat", "b.dat", "0", "", "10", "10"}, "Y mm: Enter a number."},
      {{"a.dat", "b.dat", "0", "0", "ten", "10"}, "Amplitude %: Enter a number."},
      {{"a.dat", "b.dat", "0", "0", "10", "inf"}, "Faza degree: Enter a number."},
      {{"a.dat", "b.dat", "0", "0", "10", "1 2"}, "Faza degree: Enter a number."},
      {{"a.dat", "b.dat", "nan", "0", "10", "10"}, "X mm: Enter a number."},
      {{std::string(1000, 'a'), "b.dat", "0", "0", "10", "10"},
       "File name is too long (1000 characters)"},
      {{"a.dat", std::string(999, 'b'), "0", "0", "10", "10"}, ""},
  };
  for (const Case& c : cases) {
    // The trace joins the four range fields so that a failing case can be told apart from the
    // others.
    SCOPED_TRACE(c.fields.xRangeMm + "|" + c.fields.yRangeMm + "|" + c.fields.amplitudePercent +
                 "|" + c.fields.phaseDegrees);
    DeviationInputs inputs;
    EXPECT_EQ(BuildDeviationInputs(c.fields, inputs), c.message);
  }
  DeviationInputs inputs;
  ASSERT_EQ(BuildDeviationInputs({"s.dat", "d.dat", "0.5", "1.5", "10", "-5"}, inputs), "");
  EXPECT_EQ(inputs.source, "s.dat");
  EXPECT_EQ(inputs.destination, "d.dat");
  // The accepted fields are stored as numbers with their signs kept, so the phase range stays −5.
  EXPECT_EQ(inputs.xRangeMm, 0.5);
  EXPECT_EQ(inputs.yRangeMm, 1.5);
  EXPECT_EQ(inputs.amplitudePercent, 10);
  EXPECT_EQ(inputs.phaseDegrees, -5);
  // The pattern tool checks all of its names the same way, reporting the too-long one with its
  // length.
  EXPECT_EQ(CheckDeviationPatternNames({"a.dev", std::string(1001, 'x'), "b.opt"}),
            "File name is too long (1001 characters)");
}

}  // namespace
