// kor_vxh as a process, in batch mode without a display, on the H-mode
// examples whose answers are known: a line between MAGNETIC walls fed and
// ended by MAGNETIC ports (a plane wave uniform across the line), a
// dielectric slab across it, and the line ended by an absorber or a wall.
//
// Reference: the plane-wave dispersion of the H-mode scheme. The node update
// d = y1 * (sum of four neighbours + y0 * s) - d with y0 = 4 * (eps - 1),
// y1 = 2 / (|y0| + 4) and dt = DELTA / (sqrt(2) c), for a wave uniform
// across the line, u = exp(i (w n dt - k x)), gives
//   cos(k DELTA) = ((4 + y0) cos(w dt) - 2 - y0) / 2,
// in vacuum cos(k DELTA) = 2 cos(w dt) - 1. The slab frequencies of the
// example are those where 8 cells of the slab (eps 4, y0 = 12) hold a
// phase of exactly pi/2 and pi by this relation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

using namespace kor;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::RunSolver;

constexpr double kPi = 3.141592653589793;
constexpr double kSpeedOfLight = 299792458.0;
constexpr double kDelta = 0.5e-3;
constexpr double kDt = kDelta / (1.4142135623730951 * kSpeedOfLight);

// Phase per cell of the grid's plane wave in a medium of term y0.
double GridPhasePerCell(double frequencyHz, double y0) {
  return std::acos(((4 + y0) * std::cos(2 * kPi * frequencyHz * kDt) - 2 - y0) / 2);
}

fs::path HModeExamples() {
  return (fs::path(KOR_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "examples" / "h_mode")
      .lexically_normal();
}

struct Column {
  std::complex<double> s11, s21;
};

// S11 and S21 of the first record of an S-matrix file.
Column ReadColumn(const fs::path& file) {
  SMatrixFileContents s;
  EXPECT_EQ(s.Read(file.string()), 0) << file;
  if (s.recordCount() < 1) return {};
  const int dimension = s.head(0).dimension;
  const std::complex<double>* m = s.matrix(0);
  return {m[0], dimension >= 2 ? m[dimension] : std::complex<double>()};
}

double PhaseError(std::complex<double> s, double phi) {
  return std::abs(std::arg(s * std::polar(1.0, -phi)));
}

class HModeProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  // Runs a shipped example in the test's folder; its console output.
  std::string RunExample(const std::string& name, int steps) {
    fs::copy_file(HModeExamples() / (name + ".tpl"), folder_ / (name + ".tpl"));
    ProcessResult r = RunSolver({"/Ar", name + ".tpl"}, folder_, "", {}, KOR_VXH_PATH);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Steps: " + std::to_string(steps) + "\n"), std::string::npos);
    EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
    return r.output;
  }
};

// The line of 80 cells carries the 30 GHz wave whole with the grid's phase.
// Tolerances: the ports are matched to the line's plane wave, and the
// extraction works on 7-digit samples over 0.5 ns; what is left is of order
// 1e-5 (the wideband X-mode line shows the same), bound 1e-3 on
// magnitudes and phase. The continuous phase -2 pi f L / c differs from
// the grid's: expanding the relation above, k DELTA = k0 DELTA (1 +
// (k0 DELTA)^2 / 48) to third order, so the line lags by 80 (k0 DELTA)^3 / 48
// = 0.052 rad at k0 DELTA = 0.314; the next order is below 1e-3.
TEST_F(HModeProcess, MagneticLineCarriesTheWaveWhole) {
  RunExample("h_magnetic_line", 1);
  const Column c = ReadColumn(folder_ / "h_magnetic_line.s");
  const double f = 30e9, length = 80 * kDelta;
  EXPECT_NEAR(std::abs(c.s21), 1.0, 1e-3) << c.s21;
  EXPECT_LT(std::abs(c.s11), 1e-3) << c.s11;
  EXPECT_LT(PhaseError(c.s21, -80 * GridPhasePerCell(f, 0)), 1e-3) << std::arg(c.s21);
  const double k0Delta = 2 * kPi * f * kDelta / kSpeedOfLight;
  EXPECT_NEAR(PhaseError(c.s21, -2 * kPi * f * length / kSpeedOfLight),
              80 * std::pow(k0Delta, 3) / 48, 2e-3)
      << std::arg(c.s21);
}

// A quarter-wave slab of eps 4 reflects (4 - 1)/(4 + 1) = 0.6, a half-wave
// slab nothing. The slab's faces sit on nodes of half weight, and the
// grid's wave admittance of a medium differs from the continuous ratio
// sqrt(eps) by a relative (k DELTA)^2 / 8 at most (0.196^2 / 8 = 0.005 in
// the slab at the quarter-wave frequency, 0.02 at the half-wave one), so
// |S11| is allowed 0.02 off 0.6 and 0.03 off 0; |S11|^2 + |S21|^2 = 1
// holds to the extraction's 1e-3.
TEST_F(HModeProcess, DielectricSlabReflectsAsItsThicknessInWaves) {
  EXPECT_NEAR(GridPhasePerCell(9.3553453e9, 12) * 8, kPi / 2, 1e-6);
  EXPECT_NEAR(GridPhasePerCell(18.631659e9, 12) * 8, kPi, 1e-6);
  RunExample("h_dielectric_slab", 2);
  const Column quarter = ReadColumn(folder_ / "h_slab_quarter.s");
  const Column half = ReadColumn(folder_ / "h_slab_half.s");
  EXPECT_NEAR(std::abs(quarter.s11), 0.6, 0.02) << quarter.s11;
  EXPECT_LT(std::abs(half.s11), 0.03) << half.s11;
  for (const Column& c : {quarter, half})
    EXPECT_NEAR(std::norm(c.s11) + std::norm(c.s21), 1.0, 2e-3) << c.s11 << " " << c.s21;
}

// The guide (20 mm between the grid's zero edges) carries its lowest mode at
// 30 GHz, a pair of plane waves at sin(t) = lambda / (2 W) = 0.25 off the
// axis. The absorber's face node is the one-way boundary matched to the
// normal plane wave (its load is sin(k DELTA) / sin(w dt)); at the angle t
// it reflects (1 - cos t) / (1 + cos t) = 0.016: bound 0.02. A METAL or
// MAGNETIC end reflects everything, but the port's half-sine spans only
// 18 mm of the 20 (it keeps two cells from the edges): the mode it launches
// comes back onto it with the squared overlap of the two sines on the port
// nodes, 0.989, so a lossless end reads |S11| within 0.02 of 1.
TEST_F(HModeProcess, AbsorberEndReflectsFarLessThanAWall) {
  RunExample("h_line_ends", 3);
  const Column absorber = ReadColumn(folder_ / "h_end_absorber.s");
  const Column metal = ReadColumn(folder_ / "h_end_metal.s");
  const Column magnetic = ReadColumn(folder_ / "h_end_magnetic.s");
  EXPECT_LT(std::abs(absorber.s11), 0.02) << absorber.s11;
  EXPECT_NEAR(std::abs(metal.s11), 1.0, 0.02) << metal.s11;
  EXPECT_NEAR(std::abs(magnetic.s11), 1.0, 0.02) << magnetic.s11;
  EXPECT_LT(std::abs(absorber.s11), std::abs(metal.s11) / 10);
}

// 100,000 steps with the ports still driving: the line still carries the
// wave whole at the end (the same bounds as above over the last 27
// periods), and no sample of the signal file has grown past the first
// periods' largest.
TEST_F(HModeProcess, HundredThousandStepsStayBounded) {
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile((HModeExamples() / "h_magnetic_line.tpl").string(), text));
  auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // 100,000 steps of dt = 1.17933e-3 ns.
  replace("TIME 0; 1;", "TIME 0; 117.94;");
  replace("MAGNETIC; 2; 5; 0; 1; 1; 0;", "MAGNETIC; 2; 5; 0; 117.94; 1; 0;");
  replace("MAGNETIC; 2; 5; 0; 1; 0; 0;", "MAGNETIC; 2; 5; 0; 117.94; 0; 0;");
  replace("SMATRIX h_magnetic_line; 30; 0.5; 1;", "SMATRIX h_magnetic_line; 30; 117; 117.9;");
  std::FILE* f = std::fopen((folder_ / "long.tpl").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  ProcessResult r = RunSolver({"/Ar", "long.tpl"}, folder_, "", {}, KOR_VXH_PATH);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Column c = ReadColumn(folder_ / "h_magnetic_line.s");
  EXPECT_NEAR(std::abs(c.s21), 1.0, 1e-3) << c.s21;
  EXPECT_LT(std::abs(c.s11), 1e-3) << c.s11;

  std::FILE* signal = std::fopen((folder_ / "h_magnetic_line.t").c_str(), "rb");
  ASSERT_NE(signal, nullptr);
  std::string line;
  double earlyPeak = 0, latePeak = 0;
  int samples = 0, lastStep = -1;
  while (platform::ReadLineBounded(signal, line, 1000) == platform::LineRead::kLine) {
    int step = 0, block1 = 0, block2 = 0;
    double t = 0, up1 = 0, uo1 = 0, up2 = 0, uo2 = 0;
    if (std::sscanf(line.c_str(), "%d %lf %d %lf %lf %d %lf %lf", &step, &t, &block1, &up1, &uo1,
                    &block2, &up2, &uo2) != 8)
      continue;
    ASSERT_TRUE(std::isfinite(uo1) && std::isfinite(uo2)) << line;
    const double peak = std::max(std::fabs(uo1), std::fabs(uo2));
    (step < 2000 ? earlyPeak : latePeak) = std::max(step < 2000 ? earlyPeak : latePeak, peak);
    lastStep = step;
    ++samples;
  }
  std::fclose(signal);
  EXPECT_GE(lastStep, 99999);
  EXPECT_EQ(samples, lastStep + 1);
  EXPECT_GT(earlyPeak, 0.5);
  EXPECT_LE(latePeak, earlyPeak * 1.001);
}

}  // namespace
