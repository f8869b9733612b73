// The port correction against closed forms of the grid admittance, the
// bilinear map's invariants and the linear solver of the tone fit.

#include "foundation/wideband/wideband_port_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>

#include "foundation/wideband/tests/wideband_test_files.h"
#include "foundation/wideband/wideband.h"
#include "foundation/wideband/wideband_linear_solve.h"

using namespace kor;

using wideband_test::PortLine;
using wideband_test::SignalFile;
using C = std::complex<double>;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kC0 = 299792458;

// A CKorWideband that has read the port lines of a header.
struct Ports {
  CKorWideband wideband;
  explicit Ports(const std::vector<PortLine>& lines) {
    SignalFile file;
    file.steps = 8;
    file.ports = static_cast<int>(lines.size());
    file.portLines = lines;
    const std::string path = wideband_test::TestPath("sig.t");
    file.Write(path);
    wideband.SetInput(path, wideband_test::TestPath("out.s"), 0, 0);
    wideband.ReadHeader();
  }
};

double Theta(double delta, double f) {
  return std::sqrt(2.0) * kPi * delta * f / kC0;
}

// For a MAGNETIC port (g = 1): sin(arccos(2 cos t - 1)) / sin t
// = 2 sqrt(cos t (1 - cos t)) / sin t = sqrt(2 cos t) / cos(t / 2).
double MagneticAdmittance(double delta, double f) {
  const double t = Theta(delta, f);
  return std::sqrt(2 * std::cos(t)) / std::cos(t / 2);
}

TEST(WidebandPortCorrection, MagneticPortFollowsTheClosedForm) {
  const double delta = 1e-3, reference = 2e9;
  Ports ports({{2, delta, 0.03, reference, 1, 1}});
  for (double f : {1e8, 1e9, 3e9, 2e10, 6e10}) {
    const double y = MagneticAdmittance(delta, f), yr = MagneticAdmittance(delta, reference);
    // arccos near 1 loses digits: 2 cos(theta) - 1 = 1 - theta^2 + ..., so
    // the grid form carries a relative error of about u / theta^2.
    const double theta = std::min(Theta(delta, f), Theta(delta, reference));
    const double tolerance = 4 * (DBL_EPSILON / 2) / (theta * theta);
    EXPECT_NEAR(ports.wideband.PortCorrectionFactor(f, 0), (y - yr) / (y + yr), tolerance) << f;
  }
  EXPECT_EQ(ports.wideband.PortCorrectionFactor(reference, 0), 0);
  EXPECT_EQ(ports.wideband.HasError(), 0);
}

// A conducting-ended port's mode is cut off below the frequency where
// cos(theta) = (1 + cos(pi DELTA / W)) / 2; just above it the admittance
// tends to 0, so the correction tends to -1.
TEST(WidebandPortCorrection, ConductingPortCutoff) {
  const double delta = 1e-3, aperture = 0.03;
  const double cutoff =
      std::acos((1 + std::cos(kPi * delta / aperture)) / 2) * kC0 / (std::sqrt(2.0) * kPi * delta);
  ASSERT_NEAR(cutoff, kC0 / (2 * aperture), 0.01 * cutoff);  // near the continuum's c0 / 2W
  Ports ports({{2, delta, aperture, 6e9, 1, 0}});
  EXPECT_LT(ports.wideband.PortCorrectionFactor(cutoff * (1 + 1e-9), 0), -0.99);
  EXPECT_EQ(ports.wideband.HasError(), 0);
  EXPECT_EQ(ports.wideband.PortCorrectionFactor(6e9, 0), 0);
  EXPECT_EQ(ports.wideband.PortCorrectionFactor(cutoff * (1 - 1e-6), 0), 0);
  EXPECT_EQ(ports.wideband.GetErrorText(),
            platform::FormatC(
                "Wideband: frequency %lg Hz is below the cutoff of port 1 (aperture 0.03 m)",
                cutoff * (1 - 1e-6)));
}

TEST(WidebandPortCorrection, ReferenceBelowCutoffGivesNoCorrectionAndOneWarning) {
  Ports ports({{2, 1e-3, 0.03, 1e9, 1, 0}});
  EXPECT_EQ(ports.wideband.PortCorrectionFactor(6e9, 0), 0);
  EXPECT_EQ(ports.wideband.PortCorrectionFactor(7e9, 0), 0);
  EXPECT_EQ(ports.wideband.HasError(), 0);
  EXPECT_EQ(ports.wideband.GetWarningText(),
            "Wideband: the reference frequency 1e+09 Hz of port 1 is below its cutoff (aperture "
            "0.03 m) - its "
            "reflection is not corrected");
}

struct NoCorrectionCase {
  const char* name;
  PortLine line;
  int port;
};

class NoCorrectionTest : public ::testing::TestWithParam<NoCorrectionCase> {};

TEST_P(NoCorrectionTest, FactorIsZero) {
  Ports ports({GetParam().line});
  EXPECT_EQ(ports.wideband.PortCorrectionFactor(3e9, GetParam().port), 0);
  EXPECT_EQ(ports.wideband.HasError(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoCorrectionTest,
    ::testing::Values(NoCorrectionCase{"NegativePort", {2, 1e-3, 0.03, 2e9, 1, 1}, -1},
                      NoCorrectionCase{"PortWithoutRecord", {2, 1e-3, 0.03, 2e9, 1, 1}, 1},
                      NoCorrectionCase{"ZeroDelta", {2, 0, 0.03, 2e9, 1, 1}, 0},
                      NoCorrectionCase{"ZeroAperture", {2, 1e-3, 0, 2e9, 1, 1}, 0},
                      NoCorrectionCase{"NegativeReference", {2, 1e-3, 0.03, -2e9, 1, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidebandPortCorrection, MoebiusShiftInvariants) {
  const C s(0.3, -0.4);
  EXPECT_EQ(MoebiusShift(s, 0), s);
  EXPECT_EQ(MoebiusShift(0, 0.25), C(0.25, 0));
  // Real c maps the unit circle onto itself and -c undoes c.
  for (double phase : {0.1, 1.0, 2.5, -3.0})
    EXPECT_NEAR(std::abs(MoebiusShift(std::polar(1.0, phase), 0.4)), 1, 1e-15);
  EXPECT_LE(std::abs(MoebiusShift(MoebiusShift(s, 0.4), -0.4) - s), 1e-15);
  // 1 + c s = 0: unchanged.
  EXPECT_EQ(MoebiusShift(C(-2, 0), 0.5), C(-2, 0));
}

TEST(WidebandPortCorrection, TwoPortsThroughEvenAndOddSums) {
  Ports ports({{2, 1e-3, 0.03, 2e9, 1, 1}, {3, 1e-3, 0.03, 2e9, 1, 1}});
  const double f = 9e9;
  const double c = ports.wideband.PortCorrectionFactor(f, 1);
  ASSERT_NE(c, 0);
  // Without transmission both excitations see the one-port reflection.
  std::vector<C> S = {C(0, 0), C(0.2, 0.1)};
  ports.wideband.ApplyPortCorrection(S, 1, f);
  EXPECT_LE(std::abs(S[1] - MoebiusShift(C(0.2, 0.1), c)), 1e-15);
  EXPECT_LE(std::abs(S[0]), 1e-15);
  // A lossless two-port stays lossless.
  S = {C(0.6, 0), C(0, 0.8)};
  ports.wideband.ApplyPortCorrection(S, 0, f);
  EXPECT_NEAR(std::norm(S[0]) + std::norm(S[1]), 1, 1e-14);
  EXPECT_GT(std::abs(S[0] - C(0.6, 0)), 1e-3);
}

TEST(WidebandPortCorrection, ThreePortsCorrectOnlyTheReflection) {
  Ports ports({{2, 1e-3, 0.03, 2e9, 1, 1}, {3, 1e-3, 0.03, 2e9, 1, 1}, {4, 1e-3, 0.03, 2e9, 1, 1}});
  const double f = 9e9;
  std::vector<C> S = {C(0.1, 0.2), C(0.3, 0), C(0, 0.4)};
  ports.wideband.ApplyPortCorrection(S, 1, f);
  EXPECT_EQ(S[0], C(0.1, 0.2));
  EXPECT_EQ(S[2], C(0, 0.4));
  EXPECT_EQ(S[1], MoebiusShift(C(0.3, 0), ports.wideband.PortCorrectionFactor(f, 1)));
  EXPECT_NE(S[1], C(0.3, 0));
}

TEST(WidebandLinearSolve, SolvesWithRowExchanges) {
  // x = (1, -2, 3); the first pivot must come from the second row.
  double a[9] = {0, 2, 1, 4, 1, -1, 2, -3, 5};
  double r[3] = {0 * 1 + 2 * -2 + 1 * 3, 4 * 1 + 1 * -2 - 1 * 3, 2 * 1 - 3 * -2 + 5 * 3};
  ASSERT_EQ(SolveLinearSystem(a, r, 3), 1);
  EXPECT_NEAR(r[0], 1, 1e-15);
  EXPECT_NEAR(r[1], -2, 1e-15);
  EXPECT_NEAR(r[2], 3, 1e-15);
}

TEST(WidebandLinearSolve, RefusesSingularAndNearlySingularSystems) {
  double singular[4] = {1, 2, 2, 4};
  double r[2] = {1, 2};
  EXPECT_EQ(SolveLinearSystem(singular, r, 2), 0);
  // The second pivot is 1e-7 of the largest diagonal value.
  double nearly[4] = {1, 0, 0, 1e-7};
  double r2[2] = {1, 1};
  EXPECT_EQ(SolveLinearSystem(nearly, r2, 2), 0);
  double enough[4] = {1, 0, 0, 2e-6};
  double r3[2] = {1, 1};
  EXPECT_EQ(SolveLinearSystem(enough, r3, 2), 1);
  EXPECT_DOUBLE_EQ(r3[1], 5e5);
}

TEST(WidebandLinearSolve, ColumnsMatchSingleSolvesBitForBit) {
  const int n = 5, m = 3;
  double a[n * n], rhs[n * m];
  for (int i = 0; i < n * n; ++i) a[i] = std::sin(1.0 + i) + (i % (n + 1) == 0 ? 3 : 0);
  for (int i = 0; i < n * m; ++i) rhs[i] = std::cos(0.5 * i);
  double together[n * n], solutions[n * m];
  std::copy(a, a + n * n, together);
  std::copy(rhs, rhs + n * m, solutions);
  ASSERT_EQ(SolveLinearSystemColumns(together, solutions, n, m), 1);
  for (int c = 0; c < m; ++c) {
    double alone[n * n], x[n];
    std::copy(a, a + n * n, alone);
    for (int i = 0; i < n; ++i) x[i] = rhs[i * m + c];
    ASSERT_EQ(SolveLinearSystem(alone, x, n), 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(x[i], solutions[i * m + c]);
  }
}

}  // namespace
