// Wideband S-matrix columns from synthesised runs whose answer is known:
// delayed and scaled copies of a pulse, and steady sums of tones with given
// ratios; the failures of single tones, the port correction in a run and
// the warnings.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_store.h"
#include "foundation/wideband/tests/wideband_test_files.h"
#include "foundation/wideband/wideband.h"

using namespace kor;

using wideband_test::kDt;
using wideband_test::kTwoPi;
using wideband_test::PortLine;
using wideband_test::Pulse;
using wideband_test::Samples;
using wideband_test::SignalFile;
using C = std::complex<double>;

namespace {

constexpr double kPi = 3.141592653589793;

struct WidebandRun {
  std::string signal = wideband_test::TestPath("sig.t");
  std::string smatrix = wideband_test::TestPath("out.s");
  CKorWideband wideband;
  SMatrixFileContents contents;

  void Compute(const SignalFile& file) {
    file.Write(signal);
    wideband.Compute(signal, smatrix, 0, 0);
  }
  // Element (row, column) of the record at `record` (both 0-based).
  C At(int record, int row, int column) const {
    const int d = contents.head(record).dimension;
    return contents.matrix(record)[row * d + column];
  }
};

// A modulated Gaussian that is exactly 0 outside 0.85 .. 9.15 ns.
double Incident(double t) {
  return Pulse(t, 5e-9, 0.5e-9, 5e9);
}

// Port 0 sends the pulse a(t) and sees r0 a(t - m0 dt) come back; port 1
// receives r1 a(t - m1 dt). With t = i dt exact and a pulse that vanishes at
// both ends of the record, the Fourier sum of a copy delayed by m steps is
// exactly e^(-i w m dt) times that of the pulse: S(f) = r e^(-i 2 pi f tau).
TEST(WidebandExtraction, DelayedScaledCopiesGiveDelayPhases) {
  const double r[2] = {-0.3, 0.8};
  const int delay[2] = {150, 400};
  SignalFile file;
  file.samples = [&](int step, double t, int port) -> Samples {
    const double copy = r[port] * Incident((step - delay[port]) * kDt);
    return {port == 0 ? Incident(t) : 0.0, copy};
  };
  WidebandRun run;
  run.Compute(file);
  ASSERT_EQ(run.wideband.HasError(), 0) << run.wideband.GetErrorText();
  EXPECT_EQ(run.wideband.GetWarningText(), "");
  EXPECT_EQ(run.wideband.IsSteady(), 0);
  const std::vector<double>& tones = run.wideband.GetTones();
  ASSERT_EQ(tones.size(), 21u);
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  ASSERT_EQ(run.contents.recordCount(), 21);

  // Rounding bound: every one of the n terms of a sum carries a few
  // roundings (product, cosine, the phase w t, which grows with t), and the
  // sum of n terms adds up to n roundings of the sum of magnitudes. So
  // |dS| / |r| <= 2 sqrt(2) (n + 6 + 2 w t_max) u sum|a| dt / |A(f)|, with
  // |A(f)| = (sigma sqrt(pi) / 2) exp(-(pi sigma (f - f0))^2).
  const int n = file.steps;
  const double u = DBL_EPSILON / 2;
  double magnitudeSum = 0;
  for (int i = 1; i < n; ++i) magnitudeSum += std::fabs(Incident(i * kDt)) * kDt;
  for (int k = 0; k < 21; ++k) {
    const double f = tones[k];
    ASSERT_DOUBLE_EQ(run.contents.frequency(k), f);
    const double spectrum =
        0.5e-9 * std::sqrt(kPi) / 2 * std::exp(-std::pow(kPi * 0.5e-9 * (f - 5e9), 2));
    const double w = kTwoPi * f;
    const double bound =
        2 * std::sqrt(2.0) * (n + 6 + 2 * w * n * kDt) * u * magnitudeSum / spectrum;
    for (int port = 0; port < 2; ++port) {
      const C expected = std::polar(r[port], -w * delay[port] * kDt);
      EXPECT_LE(std::abs(run.At(k, port, 0) - expected), std::fabs(r[port]) * bound)
          << f << " port " << port;
      EXPECT_EQ(run.At(k, port, 1), C(kSMatrixNotComputed, kSMatrixNotComputed));
    }
  }
}

// Steady sums of tones: the incident wave sum_j A_j cos(w_j t + phi_j) and
// per port sum_j r_j A_j cos(w_j t + phi_j + psi_j) give S = r_j e^(i psi_j)
// exactly, but for the rounding of the phases w t (about w t_max u = 1e-13)
// amplified by the condition of the normal matrix, which is close to 1 for
// tones over whole periods: 1e-9 leaves a wide margin.
struct Tone {
  double f, amplitude, phase;
  C s[2];  // the ratio at port 0 (reflection) and port 1 (transmission)
};

SignalFile SteadyTones(const std::vector<Tone>& tones) {
  SignalFile file;
  file.writeSignalFrequencies = true;
  for (const Tone& tone : tones) file.signalFrequencies.push_back(tone.f);
  file.samples = [tones](int, double t, int port) -> Samples {
    Samples s;
    for (const Tone& tone : tones) {
      const double phase = kTwoPi * tone.f * t + tone.phase;
      if (port == 0) s.up += tone.amplitude * std::cos(phase);
      s.uo += std::abs(tone.s[port]) * tone.amplitude * std::cos(phase + std::arg(tone.s[port]));
    }
    return s;
  };
  return file;
}

const std::vector<Tone> kFiveTones = {
    {1.0e9, 1.0, 0.3, {std::polar(0.5, 0.7), std::polar(0.8, -1.2)}},
    {1.5e9, 0.7, -1.1, {std::polar(0.2, -2.5), std::polar(0.9, 2.0)}},
    {2.0e9, 1.3, 2.0, {std::polar(0.9, 1.5), std::polar(0.1, 0.4)}},
    {2.5e9, 0.4, 0.0, {std::polar(0.05, 3.0), std::polar(0.99, -0.2)}},
    {3.0e9, 1.0, -2.9, {std::polar(0.6, -0.6), std::polar(0.7, 1.1)}},
};

TEST(WidebandExtraction, SteadyTonesGiveExactRatios) {
  WidebandRun run;
  run.Compute(SteadyTones(kFiveTones));
  ASSERT_EQ(run.wideband.HasError(), 0) << run.wideband.GetErrorText();
  EXPECT_EQ(run.wideband.IsSteady(), 1);
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  ASSERT_EQ(run.contents.recordCount(), 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(run.contents.frequency(k), kFiveTones[k].f);
    for (int port = 0; port < 2; ++port)
      EXPECT_LE(std::abs(run.At(k, port, 0) - kFiveTones[k].s[port]), 1e-9)
          << k << " port " << port;
  }
}

TEST(WidebandExtraction, OneFitOfManySeriesEqualsFitsOfEachSeries) {
  const std::string path = wideband_test::TestPath("sig.t");
  SteadyTones(kFiveTones).Write(path);
  CKorWideband wideband;
  wideband.SetInput(path, wideband_test::TestPath("out.s"), 0, 0);
  wideband.ReadHeader();
  wideband.ReadSignals();
  wideband.CheckWindow();
  wideband.FindFrequencies();
  ASSERT_EQ(wideband.HasError(), 0);
  const double start = wideband.GetAnalysisStart(), end = wideband.GetTimes().back();
  const std::vector<WidebandSeries> series = {
      wideband.IncidentSeries(0), wideband.ReflectedSeries(0), wideband.ReflectedSeries(1)};
  std::vector<std::vector<C>> together;
  ASSERT_EQ(wideband.FitTonesOfSeries(series, start, end, together), 1);
  for (size_t m = 0; m < series.size(); ++m) {
    std::vector<C> alone;
    ASSERT_EQ(wideband.FitTones(series[m], start, end, alone), 1);
    ASSERT_EQ(alone.size(), 5u);
    for (size_t j = 0; j < alone.size(); ++j) {
      EXPECT_EQ(alone[j].real(), together[m][j].real());
      EXPECT_EQ(alone[j].imag(), together[m][j].imag());
    }
  }
  // The incident fit returns the amplitudes A e^(i phi).
  for (size_t j = 0; j < 5; ++j)
    EXPECT_LE(std::abs(together[0][j] - std::polar(kFiveTones[j].amplitude, kFiveTones[j].phase)),
              1e-9);
}

// Tones 0.4 .. 6 GHz in steps of 0.4 GHz through conducting-ended ports of
// DELTA 1 mm and aperture 30 mm. The grid's cut-off lies where
// cos(sqrt(2) pi DELTA f / c0) = (1 + cos(pi DELTA / W)) / 2: 4.995 GHz, so
// 12 tones lie below it.
std::vector<Tone> FifteenTones() {
  std::vector<Tone> tones;
  for (int j = 0; j < 15; ++j)
    tones.push_back({0.4e9 * (j + 1), 1.0, 0.1 * j, {std::polar(0.3, 0.5), std::polar(0.9, -1.0)}});
  return tones;
}

TEST(WidebandExtraction, TonesBelowTheCutoffAreZerosAndSummed) {
  SignalFile file = SteadyTones(FifteenTones());
  file.portLines = {{2, 1e-3, 0.03, 5.6e9, 1}, {3, 1e-3, 0.03, 5.6e9, 1}};
  WidebandRun run;
  run.Compute(file);
  EXPECT_EQ(run.wideband.GetErrorText(),
            "Wideband: error at 12 of 15 frequencies (4e+08, 8e+08, 1.2e+09, 1.6e+09, 2e+09, "
            "2.4e+09, 2.8e+09, "
            "3.2e+09, 3.6e+09, 4e+09, ... Hz) - the S-matrix is zeros there. Wideband: frequency "
            "4e+08 Hz is below "
            "the cutoff of port 1 (aperture 0.03 m)");
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  ASSERT_EQ(run.contents.recordCount(), 15);
  for (int k = 0; k < 15; ++k) {
    for (int port = 0; port < 2; ++port) {
      if (k < 12) {
        EXPECT_EQ(run.At(k, port, 0), C(0, 0)) << k;
      } else {
        EXPECT_GT(std::abs(run.At(k, port, 0)), 1e-6) << k;
      }
    }
  }
}

TEST(WidebandExtraction, FewFailuresAreListedWithoutEllipsis) {
  // 1.5 GHz is in the list but not in the incident wave.
  std::vector<Tone> tones = {
      {1e9, 1, 0, {0.5, 0.5}}, {1.5e9, 0, 0, {0.5, 0.5}}, {2e9, 1, 0, {0.5, 0.5}}};
  WidebandRun run;
  run.Compute(SteadyTones(tones));
  EXPECT_EQ(run.wideband.GetErrorText(),
            "Wideband: error at 1 of 3 frequencies (1.5e+09 Hz) - the S-matrix is zeros there. "
            "Wideband: the "
            "incident wave has no energy at 1.5e+09 Hz");
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  ASSERT_EQ(run.contents.recordCount(), 3);
  EXPECT_EQ(run.At(1, 0, 0), C(0, 0));
  EXPECT_LE(std::abs(run.At(2, 1, 0) - 0.5), 1e-9);
}

// A matched line between two ports: no reflection, the transmission a pure
// delay. The correction maps this lossless two-port to a lossless two-port,
// and leaves the tone at the reference frequency as it is.
struct KindCase {
  const char* name;
  int kind;  // sixth value of the port lines
  bool cutoffErrors;
};

class PortKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PortKindTest, MagneticPortsHaveNoCutoff) {
  std::vector<Tone> tones = FifteenTones();
  for (Tone& tone : tones) tone.s[0] = 0, tone.s[1] = std::polar(1.0, -kTwoPi * tone.f * 0.3e-9);
  SignalFile file = SteadyTones(tones);
  file.portLines = {{2, 1e-3, 0.03, 2e9, 1, GetParam().kind},
                    {3, 1e-3, 0.03, 2e9, 1, GetParam().kind}};
  WidebandRun run;
  run.Compute(file);
  if (GetParam().cutoffErrors) {
    EXPECT_NE(run.wideband.GetErrorText().find("is below the cutoff of port 1"), std::string::npos);
    return;
  }
  ASSERT_EQ(run.wideband.HasError(), 0) << run.wideband.GetErrorText();
  EXPECT_EQ(run.wideband.GetWarningText(), "");
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  ASSERT_EQ(run.contents.recordCount(), 15);
  for (int k = 0; k < 15; ++k) {
    const C s11 = run.At(k, 0, 0), s21 = run.At(k, 1, 0);
    EXPECT_NEAR(std::norm(s11) + std::norm(s21), 1.0, 1e-9) << k;
    if (tones[k].f == 2e9) {
      EXPECT_LE(std::abs(s11), 1e-9);
      EXPECT_LE(std::abs(s21 - tones[k].s[1]), 1e-9);
    } else {
      EXPECT_GT(std::abs(s11), 1e-6) << k;  // corrected
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PortKindTest,
                         ::testing::Values(KindCase{"Magnetic", 1, false},
                                           KindCase{"ConductingSixthValue", 0, true},
                                           KindCase{"ConductingFiveValues", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidebandExtraction, ReferenceBelowCutoffLeavesTheRatiosAndWarnsOnce) {
  const std::vector<Tone> all = FifteenTones();
  const std::vector<Tone> tones(all.begin() + 12, all.end());  // 5.2 .. 6 GHz
  SignalFile file = SteadyTones(tones);
  file.portLines = {{2, 1e-3, 0.03, 1e9, 1}, {3, 1e-3, 0.03, 1e9, 1}};
  WidebandRun run;
  run.Compute(file);
  ASSERT_EQ(run.wideband.HasError(), 0) << run.wideband.GetErrorText();
  EXPECT_EQ(run.wideband.GetWarningText(),
            "Wideband: the reference frequency 1e+09 Hz of port 1 is below its cutoff (aperture "
            "0.03 m) - its "
            "reflection is not corrected");
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  for (int k = 0; k < 3; ++k)
    for (int port = 0; port < 2; ++port)
      EXPECT_LE(std::abs(run.At(k, port, 0) - tones[k].s[port]), 1e-9);
}

TEST(WidebandExtraction, SecondExcitedPortIsReported) {
  SignalFile file = SteadyTones(kFiveTones);
  const auto samples = file.samples;
  file.samples = [samples](int step, double t, int port) -> Samples {
    Samples s = samples(step, t, port);
    if (port == 1 && step == 7) s.up = 0.25;
    return s;
  };
  WidebandRun run;
  run.Compute(file);
  ASSERT_EQ(run.wideband.HasError(), 0) << run.wideband.GetErrorText();
  EXPECT_EQ(run.wideband.GetWarningText(),
            "Wideband: port 2 is excited as well - only the column of port 1 is computed, the "
            "incident wave of port 2 "
            "is ignored; excite one port per step");
}

TEST(WidebandExtraction, ColumnOfTheFirstExcitedPort) {
  // Only port 2 is driven: its column is the one stored.
  SignalFile file;
  file.samples = [](int step, double t, int port) -> Samples {
    return port == 1 ? Samples{Incident(t), 0.5 * Incident(t)}
                     : Samples{0, Incident((step - 100) * kDt)};
  };
  WidebandRun run;
  run.Compute(file);
  ASSERT_EQ(run.wideband.HasError(), 0) << run.wideband.GetErrorText();
  ASSERT_EQ(run.contents.Read(run.smatrix), 0);
  EXPECT_EQ(run.At(0, 0, 0), C(kSMatrixNotComputed, kSMatrixNotComputed));
  EXPECT_NEAR(run.At(0, 1, 1).real(), 0.5, 1e-9);
}

struct StoreFailureCase {
  const char* name;
  int ports;
  bool missingFolder;
};

class StoreFailureTest : public ::testing::TestWithParam<StoreFailureCase> {};

TEST_P(StoreFailureTest, EndsTheRun) {
  SignalFile file;
  file.ports = GetParam().ports;
  file.samples = [](int, double t, int port) -> Samples {
    return port == 0 ? Samples{Incident(t), 0} : Samples{};
  };
  const std::string signal = wideband_test::TestPath("sig.t");
  file.Write(signal);
  CKorWideband wideband;
  wideband.Compute(
      signal, wideband_test::TestPath(GetParam().missingFolder ? "none/out.s" : "out.s"), 0, 0);
  EXPECT_EQ(wideband.GetErrorText(), "Wideband: can not write the S-matrix file");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFailureTest,
                         ::testing::Values(StoreFailureCase{"MissingFolder", 2, true},
                                           StoreFailureCase{"MorePortsThanAFileHolds", 21, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidebandExtraction, NoExcitedPortWithASignalList) {
  SignalFile file = SteadyTones(kFiveTones);
  const auto samples = file.samples;
  file.samples = [samples](int step, double t, int port) -> Samples {
    return {0, samples(step, t, port).uo};
  };
  WidebandRun run;
  run.Compute(file);
  EXPECT_EQ(run.wideband.GetErrorText(), "Wideband: no excited port");
}

}  // namespace
