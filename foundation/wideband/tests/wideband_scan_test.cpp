// The tones of a wideband run: the signal-frequency list, and the spectrum
// scan with its peaks, its band and the steady-mode refinement, checked
// against the analytic spectra of Gaussian pulses.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/wideband/tests/wideband_test_files.h"
#include "foundation/wideband/wideband.h"

using namespace kor;

using wideband_test::kDt;
using wideband_test::Pulse;
using wideband_test::Samples;
using wideband_test::SignalFile;

namespace {

constexpr double kPi = 3.141592653589793;

// Reads the file and finds its tones (the steps of Compute before the
// S-matrix).
std::unique_ptr<CKorWideband> Tones(const SignalFile& file) {
  const std::string path = wideband_test::TestPath("sig.t");
  file.Write(path);
  auto wideband = std::make_unique<CKorWideband>();
  wideband->SetInput(path, wideband_test::TestPath("out.s"), 0, 0);
  wideband->ReadHeader();
  wideband->ReadSignals();
  wideband->CheckWindow();
  wideband->FindFrequencies();
  return wideband;
}

// Port 0 driven by `incident`, every other value 0.
SignalFile Driven(std::function<double(double t)> incident) {
  SignalFile file;
  file.samples = [incident](int, double t, int port) -> Samples {
    return port == 0 ? Samples{incident(t), 0} : Samples{};
  };
  return file;
}

// Bin width of the scan of a file of n samples at kDt without a port record.
double BinWidth(int n) {
  return 0.25 * (n - 1) / ((n - 1) * kDt) / kWidebandScanBins;
}

TEST(WidebandTones, SignalFrequencyListInFileOrder) {
  SignalFile file = Driven([](double t) { return Pulse(t, 5e-9, 0.5e-9, 5e9); });
  file.writeSignalFrequencies = true;
  file.signalFrequencies = {3e9, 1e9, -2e9, 2e9};
  auto wideband = Tones(file);
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  EXPECT_EQ(wideband->GetTones(), (std::vector<double>{3e9, 1e9, 2e9}));
}

// The spectrum of exp(-((t - t0) / sigma)^2) cos(2 pi f0 (t - t0)) has the
// magnitude (sigma sqrt(pi) / 2) exp(-(pi sigma (f - f0))^2) (the image at
// -f0 is negligible here); it exceeds 10% of its peak for
// |f - f0| < sqrt(ln 10) / (pi sigma).
TEST(WidebandTones, SinglePeakGivesTheBandAboveTenPercent) {
  const double f0 = 5e9, sigma = 0.5e-9;
  auto wideband = Tones(Driven([&](double t) { return Pulse(t, 5e-9, sigma, f0); }));
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  EXPECT_EQ(wideband->IsSteady(), 0);
  const std::vector<double>& tones = wideband->GetTones();
  ASSERT_EQ(tones.size(), 21u);
  const double halfBand = std::sqrt(std::log(10.0)) / (kPi * sigma);
  const double df = BinWidth(4096);
  // The first bin above the threshold lies within one bin above the lower
  // edge, the last within one bin below the upper edge.
  EXPECT_GE(tones.front(), f0 - halfBand - 1e-6 * df);
  EXPECT_LT(tones.front(), f0 - halfBand + df);
  EXPECT_LE(tones.back(), f0 + halfBand + 1e-6 * df);
  EXPECT_GT(tones.back(), f0 + halfBand - df);
  for (size_t m = 1; m < tones.size(); ++m)
    EXPECT_NEAR(tones[m] - tones[m - 1], (tones.back() - tones.front()) / 20, 1e-6 * df);
}

TEST(WidebandTones, ThreePeaksAreInterpolatedToTheirFrequencies) {
  const double f[3] = {2e9, 5.3e9, 9.1e9};
  auto wideband = Tones(Driven([&](double t) {
    double sum = 0;
    for (double fj : f) sum += Pulse(t, 8e-9, 1e-9, fj);
    return sum;
  }));
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  const std::vector<double>& tones = wideband->GetTones();
  ASSERT_EQ(tones.size(), 3u);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(tones[j], f[j], 0.05 * BinWidth(4096)) << j;
}

TEST(WidebandTones, AtMostNinetyNinePeaks) {
  // A train of seven short pulses: a comb of lines 20 bins apart over the
  // whole scan, which has room for about 100 of them.
  auto wideband = Tones(Driven([](double t) {
    double sum = 0;
    for (int m = 0; m < 7; ++m) sum += Pulse(t, (50 + 410 * m) * kDt, 20e-12, 0);
    return sum;
  }));
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  EXPECT_EQ(wideband->IsSteady(), 0);
  const std::vector<double>& tones = wideband->GetTones();
  ASSERT_EQ(tones.size(), 99u);
  for (size_t m = 1; m < tones.size(); ++m) EXPECT_GT(tones[m], tones[m - 1]);
}

TEST(WidebandTones, ScanEndsAtThreeTimesTheReferenceFrequency) {
  // The pulse lies above the scan, whose amplitudes then rise to its end:
  // no peak, and the band reaches the last bin at 3 F0.
  SignalFile file = Driven([](double t) { return Pulse(t, 5e-9, 0.5e-9, 5e9); });
  file.portLines = {{2, 1e-3, 0.02, 1e9, 1, 1}, {3, 1e-3, 0.02, 1e9, 1, 1}};
  auto wideband = Tones(file);
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  const std::vector<double>& tones = wideband->GetTones();
  ASSERT_EQ(tones.size(), 21u);
  EXPECT_NEAR(tones.back(), 3e9, 1e-6);
}

TEST(WidebandTones, SteadySinesAreAnalysedOverWholePeriodsOfTheirSpacing) {
  // Three sines 1.25 GHz apart over the whole record. The last half holds
  // 37.24 periods of the spacing: the refined interval is 37 periods.
  const double f[3] = {2e9, 3.25e9, 4.5e9};
  auto wideband = Tones(Driven([&](double t) {
    double sum = 0;
    for (double fj : f) sum += std::cos(wideband_test::kTwoPi * fj * t);
    return sum;
  }));
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  EXPECT_EQ(wideband->IsSteady(), 1);
  const std::vector<double>& tones = wideband->GetTones();
  ASSERT_EQ(tones.size(), 3u);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(tones[j], f[j], 0.5 * BinWidth(4096)) << j;
  const double t1 = 4095 * kDt;
  EXPECT_NEAR(t1 - wideband->GetAnalysisStart(), 37 / 1.25e9, 0.001 * 37 / 1.25e9);
}

TEST(WidebandTones, SteadyListStartsAtWholePeriodsOfTheSpacing) {
  SignalFile file = Driven([](double t) {
    return std::cos(wideband_test::kTwoPi * 1e9 * t) + std::cos(wideband_test::kTwoPi * 1.5e9 * t);
  });
  file.writeSignalFrequencies = true;
  file.signalFrequencies = {1e9, 1.5e9, 2e9};
  auto wideband = Tones(file);
  ASSERT_EQ(wideband->HasError(), 0) << wideband->GetErrorText();
  ASSERT_EQ(wideband->IsSteady(), 1);
  const double t1 = 4095 * kDt;
  const double periods = (t1 - wideband->GetAnalysisStart()) * 0.5e9;
  EXPECT_NEAR(periods, std::round(periods), 1e-6);
  EXPECT_NEAR(t1 - wideband->GetAnalysisStart(), 0.5 * t1, 1 / 0.5e9);
}

struct ScanErrorCase {
  const char* name;
  double dt;
  std::function<double(int step)> incident;
  const char* error;
};

class ScanErrorTest : public ::testing::TestWithParam<ScanErrorCase> {};

TEST_P(ScanErrorTest, Fails) {
  SignalFile file;
  file.dt = GetParam().dt;
  const auto incident = GetParam().incident;
  file.samples = [incident](int step, double, int port) -> Samples {
    return port == 0 ? Samples{incident(step), 0.5} : Samples{};
  };
  auto wideband = Tones(file);
  EXPECT_EQ(wideband->GetErrorText(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanErrorTest,
    ::testing::Values(ScanErrorCase{"NoExcitedPort", kDt, [](int) { return 1e-13; },
                                    "Wideband: no excited port in the signal file"},
                      ScanErrorCase{"BadTimeColumn", 0,
                                    [](int step) { return step == 3 ? 1.0 : 0.0; },
                                    "Wideband: bad time column in the signal file"},
                      // The Fourier sums start at the second sample.
                      ScanErrorCase{"OnlyTheFirstSample", kDt,
                                    [](int step) { return step == 0 ? 1.0 : 0.0; },
                                    "Wideband: no frequency carries energy in this file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
