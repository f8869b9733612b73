// KND and Kip against the Bessel series of the mean radiated power:
//   mean |E|² = Σm Σn A_m A_n cos(p_m − p_n) J0(k |r_m − r_n|),
// and KND = max |E|² / mean |E|².

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph_viewer/pattern_array.h"
#include "pattern_test_files.h"

using namespace kor;

using namespace patterntest;

namespace {

double MeanPower(const std::vector<TestEmitter>& emitters, double k) {
  double sum = 0.0;
  for (const TestEmitter& m : emitters)
    for (const TestEmitter& n : emitters)
      sum += m.amplitude * n.amplitude *
             std::cos((m.phaseDegrees - n.phaseDegrees) * kTruePi / 180) *
             std::cyl_bessel_j(0.0, k * std::hypot(m.xMm - n.xMm, m.yMm - n.yMm));
  return sum;
}

// Broadside: all phases equal, the peak is (Σ A)² at 90 degrees.
double BroadsideKnd(const std::vector<TestEmitter>& emitters, double k) {
  double total = 0.0;
  for (const TestEmitter& e : emitters) total += e.amplitude;
  return total * total / MeanPower(emitters, k);
}

struct KndCase {
  const char* name;
  std::vector<double> amplitudes;
  double knd;
  double kip;
};

class BesselReference : public testing::TestWithParam<KndCase> {};

TEST_P(BesselReference, KndAndKip) {
  const KndCase& c = GetParam();
  const double frequencyGHz = 1.0;
  const auto emitters = patterntest::LinearArray(c.amplitudes, WavelengthMm(frequencyGHz) / 2);
  const double k = 2 * kTruePi / WavelengthMm(frequencyGHz);
  // The series itself gives the stated figures.
  ASSERT_NEAR(BroadsideKnd(emitters, k), c.knd, 1e-9 * c.knd);
  const std::vector<TestEmitter> uniform = patterntest::LinearArray(
      std::vector<double>(c.amplitudes.size(), 1.0), WavelengthMm(frequencyGHz) / 2);
  const double kip = BroadsideKnd(emitters, k) / BroadsideKnd(uniform, k);

  const std::string path = Scratch(std::string("bessel_") + c.name + ".dat");
  WriteText(path, DatText(frequencyGHz, emitters));
  c2DArray array;
  array.LoadComputeWrite(path, Scratch(std::string("bessel_") + c.name));
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_NEAR(array.GetKnd(), BroadsideKnd(emitters, k), 1e-8 * c.knd);
  EXPECT_NEAR(array.GetKnd(), c.knd, 1e-8 * c.knd);
  EXPECT_NEAR(array.GetKip(), kip, 1e-8 * kip);
  EXPECT_NEAR(array.GetKip(), c.kip, 1e-8 * c.kip);
  EXPECT_NEAR(array.GetKndDb(), 10 * std::log10(c.knd), 1e-8);
}

INSTANTIATE_TEST_SUITE_P(
    Arrays, BesselReference,
    testing::Values(KndCase{"two", {1, 1}, 2.8745634411, 1.0},
                    KndCase{"eight", std::vector<double>(8, 1.0), 12.1630917216, 1.0},
                    KndCase{"taper", {1, 2, 3, 4, 4, 3, 2, 1}, 10.3895186801, 0.8541840280}),
    [](const testing::TestParamInfo<KndCase>& info) { return std::string(info.param.name); });

TEST(Directivity, EightEmittersIsAbout10Point85Decibels) {
  const std::string path = Scratch("eight_db.dat");
  WriteText(path, DatText(1.0, patterntest::LinearArray(std::vector<double>(8, 1.0),
                                                        WavelengthMm(1.0) / 2)));
  c2DArray array;
  array.LoadComputeWrite(path, Scratch("eight_db"));
  EXPECT_NEAR(array.GetKndDb(), 10.85044, 5e-6);
  EXPECT_NEAR(array.GetKipDb(), 0.0, 1e-9);
}

// One emitter with an element factor: P = cos²φ gives KND 2π / π = 2, and
// the isotropic uniform array has KND 1, so Kip = 2; cos⁴φ gives 8/3. The
// evaluated element gets f with 6 significant digits.
TEST(Directivity, ElementFactors) {
  struct Case {
    const char* element;
    double expected;
    double tolerance;
  } cases[] = {{"cos(f)", 2.0, 1e-9}, {"sin(f)", 2.0, 1e-9}, {"cos(f)^2", 8.0 / 3, 1e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TestEmitter e;
    e.element = c.element;
    const std::string path = Scratch("element.dat");
    WriteText(path, DatText(3.0, {e}));
    c2DArray array;
    array.LoadComputeWrite(path, Scratch("element"));
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_NEAR(array.GetKnd(), c.expected, c.tolerance);
    EXPECT_NEAR(array.GetKip(), c.expected, c.tolerance);
  }
}

// The peak of the integration angles shows as 1/1.001.
TEST(Directivity, NormalisationIsThePeakOfTheIntegrationTimes1Point001) {
  TestEmitter e;
  e.element = "cos(f)";
  e.amplitude = 3.0;
  const std::string path = Scratch("normalisation.dat");
  WriteText(path, DatText(3.0, {e}));
  c2DArray array;
  array.LoadComputeWrite(path, Scratch("normalisation"));
  EXPECT_DOUBLE_EQ(array.GetNormalization(), 1.001 * 3.0);
  EXPECT_DOUBLE_EQ(array.GetAmplitude(0), 1 / 1.001);  // phi = 0
}

TEST(Directivity, IntegrationPointCount) {
  struct Case {
    double frequencyHz, rMax;
    int expected;
  } cases[] = {
      {10e9, 0.1, 1342},          // d = 1342.3
      {10e9, 0.0, 1000},          // the minimum
      {1e9, 0.1, 1000},           // d = 135.1: below the minimum
      {1e12, 100.0, 4000000},     // capped
      {std::nan(""), 1.0, 1000},  // not a number: the minimum
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntegrationPointCount(c.frequencyHz, c.rMax, 1000), c.expected);
  EXPECT_EQ(IntegrationPointCount(0, 0, 3), 16);
}

// The directivity of the equal-step integration, written out from its
// definition: n = F·128π·rmax/c + 1 steps when that is above 1000 (else
// 1000) of the program's 2π; P_j = |Σ exp(i·cos(φ_j − θ)·r·k)|²;
// KND = 2π·max P_j / Σ P_j·step. Where n is not a multiple of 4 the
// broadside angle is no integration angle, so max P_j stays below N² and
// KND below the figure of a grid through 90 degrees.
namespace integration {

constexpr double kProgramTwoPi = 6.283185307178;
constexpr double kPoints128Pi = 402.123859659392;

double Knd(const std::vector<TestEmitter>& emitters, double frequencyHz) {
  double rMax = 0;
  for (const TestEmitter& e : emitters) rMax = std::max(rMax, std::hypot(e.xMm, e.yMm) / 1000);
  const double d = frequencyHz * kPoints128Pi * rMax / kLightSpeed + 1;
  const int n = d > 1000 ? static_cast<int>(d) : 1000;
  const double step = kProgramTwoPi / n;
  double integral = 0, peak = 0;
  for (int j = 0; j < n; ++j) {
    const double phi = j * step;
    double s = 0, c = 0;
    for (const TestEmitter& e : emitters) {
      const double x = e.xMm / 1000, y = e.yMm / 1000;
      const double r = std::sqrt(x * x + y * y);
      const double path =
          std::cos(phi - std::atan2(y, x)) * (r * (frequencyHz * kProgramTwoPi)) / kLightSpeed;
      s += std::sin(path);
      c += std::cos(path);
    }
    const double p = s * s + c * c;
    integral += p * step;
    peak = std::max(peak, p);
  }
  return peak * kProgramTwoPi / integral;
}

struct Case {
  const char* name;
  int count;
  bool centred;  // else the first emitter sits at x = 0
  double knd;    // n = 1911, 3821, 20006, 40012
};

class HalfWavelengthAt10GHz : public testing::TestWithParam<Case> {};

TEST_P(HalfWavelengthAt10GHz, KndIsThatOfTheIntegrationAngles) {
  const Case& c = GetParam();
  const double spacingMm = WavelengthMm(10.0) / 2;
  std::vector<TestEmitter> emitters =
      patterntest::LinearArray(std::vector<double>(c.count, 1.0), spacingMm);
  if (c.centred)
    for (TestEmitter& e : emitters) e.xMm -= (c.count - 1) / 2.0 * spacingMm;
  ASSERT_NEAR(Knd(emitters, 10e9), c.knd, 1e-9 * c.knd);

  const std::string path = Scratch(std::string(c.name) + ".dat");
  WriteText(path, DatText(10.0, emitters));
  c2DArray array;
  array.LoadComputeWrite(path, Scratch(c.name));
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_NEAR(array.GetKnd(), c.knd, 1e-9 * c.knd);
  EXPECT_NEAR(array.GetKip(), 1.0, 1e-12);  // uniform: the array is its own reference
}

INSTANTIATE_TEST_SUITE_P(Arrays, HalfWavelengthAt10GHz,
                         testing::Values(Case{"twenty_centred", 20, true, 30.9490944655},
                                         Case{"twenty_from_zero", 20, false, 30.9542407202},
                                         Case{"two_hundred_centred", 200, true, 313.379164022},
                                         Case{"two_hundred_from_zero", 200, false, 313.633512052}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace integration

}  // namespace
