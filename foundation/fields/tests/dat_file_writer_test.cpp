/*
 * Tests the directional-pattern writer, which is driven in the order Begin, WriteSides, Commit.
 * Begin opens the target and checks the contour, grid step and frequency. WriteSides samples a
 * PatternFieldSource along the four contour sides. Commit puts the text in place. One byte-exact
 * comparison pins the text layout. A case table shows that a failure at any of those calls leaves
 * the earlier file and nothing else in the folder. The last test covers how frequency lists become
 * file-name suffixes.
 */
#include "foundation/fields/dat_file_writer.h"

#include <gtest/gtest.h>

#include "field_integration_fixture.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"

using namespace kor;

using namespace fieldtest;

namespace {

// The same field A·e^(i·0) everywhere.
class ConstantField final : public PatternFieldSource {
 public:
  explicit ConstantField(double amplitude) : amplitude_(amplitude) {}
  // The position is ignored and the call always succeeds, so every sampled point sees the same
  // amplitude and zero phase.
  bool FieldAt(double, double, double& amplitude, double& phase) override {
    amplitude = amplitude_;
    phase = 0.0;
    return true;
  }

 private:
  double amplitude_;
};

class FailingField final : public PatternFieldSource {
 public:
  // Returning false is what makes WriteSides fail; the case table expects no particular error text
  // for it.
  bool FieldAt(double, double, double&, double&) override { return false; }
};

// Worked value: 10·Δ = 0.078125 m, which the expected text prints as 78.125 mm.
constexpr double kDelta = 1.0 / 128;  // exact in binary: positions print exactly

// One grid step each way, from 10Δ to 11Δ in X and 20Δ to 21Δ in Y, gives one point per side. Four
// sides times three emitters give the 12 lines that N = 12 announces.
PatternContour OnePointContour() {
  return PatternContour{10 * kDelta, 11 * kDelta, 20 * kDelta, 21 * kDelta};
}

}  // namespace

// One point per side of a constant field of amplitude 2 at 1 GHz: the
// derivative emitters are 0 with phase π/2, so cos(p − p1) is a hair above 0
// and the left and bottom sides are muted; every written phase is negated.
// K = √(Δ/3·0.999996/0.9361811)·(fΔ/c)/√(f/c) = 0.000752546 for Δ = 1/128 m.
TEST(DirectionalPatternWriter, LayoutMatchesHandWrittenFile) {
  // Sides come in the order left (X1), right (X2), bottom (Y1), top (Y2), each as the uniform
  // "1.", "cos(f)" and "sin(f)" emitters with that side's FiMin..FiMax sector. Left and right
  // points sit at Y = 20.5Δ, and bottom and top points at X = 10.5Δ. Only the right and top
  // uniform emitters are non-zero: 2·K = 2 × 0.000752546 = 0.00150509.
  const char* expected =
      "Frequence = 1 Ghz;\r\n"
      "N = 12;\r\n"
      "1.\r\n"
      "1   X = 78.125 mm; Y = 160.156 mm; Amplitude = 0; Faza = -0 degree; FiMin = 90.001 degree; "
      "FiMax = 269.999 degree; 1.\r\n"
      "2   X = 78.125 mm; Y = 160.156 mm; Amplitude = 0; Faza = -90 degree; FiMin = 90.001 degree; "
      "FiMax = 269.999 degree; cos(f)\r\n"
      "3   X = 78.125 mm; Y = 160.156 mm; Amplitude = 0; Faza = 0 degree; FiMin = 90.001 degree; "
      "FiMax = 269.999 degree; sin(f)\r\n"
      "4   X = 85.9375 mm; Y = 160.156 mm; Amplitude = 0.00150509; Faza = -0 degree; FiMin = "
      "-90.001 degree; FiMax = 89.999 degree; 1.\r\n"
      "5   X = 85.9375 mm; Y = 160.156 mm; Amplitude = 0; Faza = -90 degree; FiMin = -90.001 "
      "degree; FiMax = 89.999 degree; cos(f)\r\n"
      "6   X = 85.9375 mm; Y = 160.156 mm; Amplitude = 0; Faza = 0 degree; FiMin = -90.001 degree; "
      "FiMax = 89.999 degree; sin(f)\r\n"
      "7   X = 82.0312 mm; Y = 156.25 mm; Amplitude = 0; Faza = -0 degree; FiMin = 180.001 degree; "
      "FiMax = 359.999 degree; 1.\r\n"
      "8   X = 82.0312 mm; Y = 156.25 mm; Amplitude = 0; Faza = 0 degree; FiMin = 180.001 degree; "
      "FiMax = 359.999 degree; cos(f)\r\n"
      "9   X = 82.0312 mm; Y = 156.25 mm; Amplitude = 0; Faza = -90 degree; FiMin = 180.001 "
      "degree; FiMax = 359.999 degree; sin(f)\r\n"
      "10   X = 82.0312 mm; Y = 164.062 mm; Amplitude = 0.00150509; Faza = -0 degree; FiMin = "
      "0.001 degree; FiMax = 179.999 degree; 1.\r\n"
      "11   X = 82.0312 mm; Y = 164.062 mm; Amplitude = 0; Faza = 0 degree; FiMin = 0.001 degree; "
      "FiMax = 179.999 degree; cos(f)\r\n"
      "12   X = 82.0312 mm; Y = 164.062 mm; Amplitude = 0; Faza = -90 degree; FiMin = 0.001 "
      "degree; FiMax = 179.999 degree; sin(f)\r\n";
  std::string dir = FreshDir("dat_layout");
  const std::string path = dir + "/one.DAT";
  CKorLibError error;
  ConstantField field(2.0);
  DirectionalPatternWriter writer;
  // Until Commit succeeds, the target keeps whatever it held; the next test relies on this.
  ASSERT_TRUE(writer.Begin(path, 1e9, kDelta, OnePointContour(), error)) << error.GetText();
  ASSERT_TRUE(writer.WriteSides(field, error)) << error.GetText();
  ASSERT_TRUE(writer.Commit(error)) << error.GetText();
  // Byte comparison, so the CR LF line ends and the number formatting both count.
  EXPECT_EQ(ReadFile(path), expected);
  // emitterCount counts three emitters for each point on each side.
  EXPECT_EQ(writer.emitterCount(), 12);
}

TEST(DirectionalPatternWriter, FailuresLeaveThePreviousFile) {
  std::string dir = FreshDir("dat_failures");
  const std::string path = dir + "/keep.DAT";
  // Each case below must leave exactly these bytes behind.
  ASSERT_TRUE(kor_test::WriteTestFile(path, "previous"));
  ConstantField field(1.0);
  // An empty error string means only failure is checked, not its text.
  struct Case {
    const char* what;
    PatternContour contour;
    bool failSource;
    bool failCommit;
    const char* error;
  } cases[] = {
      {"contour narrower than a step",
       PatternContour{10 * kDelta, 10.5 * kDelta, 20 * kDelta, 30 * kDelta}, false, false,
       "Error when write output data file for directional pattern N of emitters along X axies < 1"},
      {"contour lower than a step",
       PatternContour{10 * kDelta, 20 * kDelta, 20 * kDelta, 19 * kDelta}, false, false,
       "Error when write output data file for directional pattern N of emitters along Y axies < 1"},
      {"field cannot be read", OnePointContour(), true, false, ""},
      {"write fails", OnePointContour(), false, true,
       "Error when write output data file for directional pattern: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKorLibError error;
    DirectionalPatternWriter writer;
    FailingField failing;
    // The first two cases fail here: an X span of 0.5Δ holds no whole step, and Y2 < Y1 is
    // inverted.
    bool ok = writer.Begin(path, 1e9, kDelta, c.contour, error);
    if (ok) ok = c.failSource ? writer.WriteSides(failing, error) : writer.WriteSides(field, error);
    // The hook is armed only when everything before succeeded, so it is the commit itself that
    // fails.
    if (ok && c.failCommit) platform::AtomicFileWriter::FailNextCommitForTest();
    if (ok) ok = writer.Commit(error);
    EXPECT_FALSE(ok);
    if (*c.error) {
      EXPECT_EQ(error.GetText(), c.error);
    }
    // Whichever step failed, the old contents survive, and the single directory entry shows that
    // no temporary file was left.
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(ListDir(dir).size(), 1u);
  }
  CKorLibError error;
  DirectionalPatternWriter writer;
  // A missing parent folder fails at the open, with the system error text appended.
  EXPECT_FALSE(writer.Begin(dir + "/missing/x.DAT", 1e9, kDelta, OnePointContour(), error));
  EXPECT_EQ(error.GetText(),
            "Error when open output data file for directional pattern: No such file or directory");
  CKorLibError noName;
  // An empty name is refused with its own message.
  EXPECT_FALSE(writer.Begin("", 1e9, kDelta, OnePointContour(), noName));
  EXPECT_EQ(noName.GetText(), "Output File name is NULL for Directional pattern");
}

TEST(DirectionalPatternNames, DecimalsSeparateTheFrequencies) {
  struct Case {
    std::vector<double> hz;
    int decimals;
    const char* first;
    const char* second;
  } cases[] = {
      {{1.5e9, 1.55e9}, 0, "b_1500MHz.DAT", "b_1550MHz.DAT"},
      {{1.0e9, 1.0004e9}, 1, "b_1000.0MHz.DAT", "b_1000.4MHz.DAT"},
      {{2e9, 2e9}, 6, "b_2000.000000MHz.DAT", "b_2000.000000MHz.DAT"},
  };
  for (const Case& c : cases) {
    // The cases show the decimal count of the MHz value. 1500 vs 1550 needs none, 1000.0 vs 1000.4
    // needs one, and two equal frequencies, which no count separates, get six.
    EXPECT_EQ(PatternFrequencyDecimals(c.hz), c.decimals);
    // The name is built as base, underscore, the MHz value with that many decimals, then
    // "MHz.DAT".
    EXPECT_EQ(PatternFileNameForFrequency("b", c.decimals, c.hz[0]), c.first);
    EXPECT_EQ(PatternFileNameForFrequency("b", c.decimals, c.hz[1]), c.second);
  }
  // Only a final ".DAT" is cut, so the dot inside a folder name is left alone. A name that is
  // nothing but ".DAT" stays whole.
  EXPECT_EQ(PatternFileBase("/a.b/field.DAT"), "/a.b/field");
  EXPECT_EQ(PatternFileBase(".DAT"), ".DAT");
}
