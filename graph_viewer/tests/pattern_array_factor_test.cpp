// The grid pass against closed forms of the far field.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "graph_viewer/pattern_array.h"
#include "pattern_test_files.h"

using namespace kor;

using namespace patterntest;

namespace {

// One frequency serves both the file written and the wavelength used in the closed form.
constexpr double kFrequencyGHz = 1.0;

// |sin(Nψ/2) / sin(ψ/2)|, N at ψ = 0.
double UniformArrayFactor(int n, double psi) {
  // The ratio is 0/0 wherever sin(ψ/2) vanishes, at ψ = 0 and at multiples of 2π, and its limit
  // there has magnitude N. So for n = 8 the peak is 8.
  const double denominator = std::sin(psi / 2);
  if (std::fabs(denominator) < 1e-15) return n;
  return std::fabs(std::sin(n * psi / 2) / denominator);
}

class LinearArray : public testing::TestWithParam<double> {};

// 8 isotropic emitters λ/2 apart with a progressive phase β.
TEST_P(LinearArray, EqualsTheClosedFormAtEveryGridAngle) {
  // β is in degrees; it is written into each emitter's phase and converted to radians in ψ.
  const double beta = GetParam();
  const double spacing = WavelengthMm(kFrequencyGHz) / 2;
  const std::string path = Scratch(platform::FormatC("linear_%g.dat", beta));
  WriteText(path, DatText(kFrequencyGHz,
                          patterntest::LinearArray(std::vector<double>(8, 1.0), spacing, beta)));
  c2DArray array;
  array.LoadComputeWrite(path, Scratch("linear_result"));
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  const double k = 2 * kTruePi / WavelengthMm(kFrequencyGHz);
  // A small array gets the default grid of 400 angles.
  ASSERT_EQ(array.GetAngleCount(), 400);
  for (int i = 0; i < array.GetAngleCount(); ++i) {
    // The emitters lie on the x axis, so the path difference between neighbours is spacing times
    // cos φ. GetAmplitude is normalised, and multiplying by GetNormalization gives back the raw
    // magnitude of the sum.
    const double psi = k * spacing * std::cos(array.GetAngle(i)) + beta * kTruePi / 180;
    EXPECT_NEAR(array.GetAmplitude(i) * array.GetNormalization(), UniformArrayFactor(8, psi), 1e-9)
        << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, LinearArray, testing::Values(0.0, 45.0, -120.0));

TEST(CircularArray, EqualsTheComplexSum) {
  struct Element {
    double amplitude, phaseDegrees;
  } elements[] = {{1.0, 0}, {0.5, 30}, {2.0, -45}, {1.5, 90}, {0.75, 180}, {1.25, 10}};
  const double radiusMm = 123.0;
  std::vector<TestEmitter> emitters;
  for (int m = 0; m < 6; ++m) {
    TestEmitter e;
    e.xMm = radiusMm * std::cos(2 * kTruePi * m / 6);
    e.yMm = radiusMm * std::sin(2 * kTruePi * m / 6);
    e.amplitude = elements[m].amplitude;
    e.phaseDegrees = elements[m].phaseDegrees;
    emitters.push_back(e);
  }
  const std::string path = Scratch("circular.dat");
  WriteText(path, DatText(2.5, emitters));
  c2DArray array;
  array.LoadComputeWrite(path, Scratch("circular_result"));
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  // Recomputes over the full circle, so every direction of the circle is checked.
  array.SetAngleRange(-kTruePi, kTruePi);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  const double k = 2 * kTruePi / WavelengthMm(2.5);
  for (int i = 0; i < array.GetAngleCount(); ++i) {
    const double phi = array.GetAngle(i);
    std::complex<double> sum;
    for (const TestEmitter& e : emitters)
      sum += e.amplitude *
             std::exp(std::complex<double>(0, k * (e.xMm * std::cos(phi) + e.yMm * std::sin(phi)) +
                                                  e.phaseDegrees * kTruePi / 180));
    EXPECT_NEAR(array.GetAmplitude(i) * array.GetNormalization(), std::abs(sum), 1e-9) << i;
  }
}

// A third line holding 2 doubles both sums: the normalised pattern, KND and
// Kip stay, the normalisation doubles. "1." (as read, with its line end) is
// the same as no factor.
TEST(ArrayFactor, TwoDoublesOnlyTheNormalisation) {
  const auto emitters = patterntest::LinearArray({1, 2, 3}, 50.0, 20.0);
  const std::string plain = Scratch("factor_one.dat");
  const std::string doubled = Scratch("factor_two.dat");
  WriteText(plain, DatText(1.0, emitters, "1."));
  WriteText(doubled, DatText(1.0, emitters, "2"));
  c2DArray one, two;
  one.LoadComputeWrite(plain, Scratch("factor_one_result"));
  two.LoadComputeWrite(doubled, Scratch("factor_two_result"));
  ASSERT_FALSE(one.HasError()) << one.GetErrorText();
  ASSERT_FALSE(two.HasError()) << two.GetErrorText();
  // Tolerances are relative, 1e-12 of the value, because the normalisation grows with the total
  // amplitude of 1 + 2 + 3.
  EXPECT_NEAR(two.GetNormalization(), 2 * one.GetNormalization(), 1e-12 * one.GetNormalization());
  EXPECT_NEAR(two.GetKnd(), one.GetKnd(), 1e-12 * one.GetKnd());
  EXPECT_NEAR(two.GetKip(), one.GetKip(), 1e-12 * one.GetKip());
  for (int i = 0; i < one.GetAngleCount(); ++i)
    EXPECT_NEAR(two.GetAmplitude(i), one.GetAmplitude(i), 1e-12);
}

// The sector flag 0 gives every emitter the whole circle.
TEST(SectorFlag, ZeroIgnoresTheSectorsOfTheLines) {
  TestEmitter e;
  e.element = "cos(f)";
  e.fiMin = 0;
  e.fiMax = 10;
  const std::string path = Scratch("sector_flag.dat");
  WriteText(path, DatText(1.0, {e}));
  c2DArray withSectors, whole;
  // The flag is set before the load so that the computation already uses the whole circle.
  whole.SetSectorFlag(0);
  withSectors.LoadComputeWrite(path, Scratch("sector_flag_result"));
  whole.LoadComputeWrite(path, Scratch("sector_flag_result"));
  ASSERT_FALSE(whole.HasError()) << whole.GetErrorText();
  ASSERT_FALSE(withSectors.HasError()) << withSectors.GetErrorText();
  const int i = 300;  // about 135 degrees: outside 0..10
  // With the whole circle, the lone emitter's raw value is just |cos φ|.
  EXPECT_NEAR(whole.GetAmplitude(i) * whole.GetNormalization(),
              std::fabs(std::cos(whole.GetAngle(i))), 1e-12);
  // Inside the 0..10 sector only, the emitter gives its tiny floor at 135 degrees, far below
  // 1e-30.
  EXPECT_LT(withSectors.GetAmplitude(i), 1e-30);
}

}  // namespace
