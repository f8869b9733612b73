// A wideband run of the whole solver through a line whose answer is known:
// a uniform line 80 cells long between two MAGNETIC walls, fed and ended by
// MAGNETIC ports, driven by a Gaussian pulse from a port signal file. The
// field is uniform across such a line (a plane wave, no cut-off), so every
// tone must arrive whole at the far port, delayed by the line:
// S21 = exp(-i k(f) L), S11 = 0, with k(f) the wave number of the grid.
//
// Expected phase: the plane-wave dispersion relation of the discrete scheme,
// not the continuous one. In vacuum the node update is
//   u(n+1) = (uLeft + uRight + uUp + uDown) / 2 - u(n-1),
// with the time step dt = DELTA / (sqrt(2) c). A wave uniform across the
// line, u = exp(i (w n dt - k x)), satisfies it when
//   cos(k DELTA) = 2 cos(w dt) - 1.
// Across this band the continuous k = w / c misses the phase of the 80-cell
// line by 3e-3 rad at 12 GHz up to 0.22 rad at 48 GHz; the test checks that
// the run sees this dispersion.
//
// Tolerances: the signal file stores every sample with 7 significant digits,
// a relative rounding of at most 5e-7 per sample. Summed over the ~100 steps
// of the pulse and divided by the incident spectrum, which at the outermost
// tones is still 4 % of its peak, this moves S by a few 1e-6 (observed: at
// most 1.2e-5 in |S21| and 3e-5 rad in phase, at 12 and 48 GHz; 1e-6 near
// 30 GHz). The tolerance 1e-4 on both keeps a margin of about ten over that
// and is 30 times below the smallest dispersion error of the continuous
// relation. Reflection: the ports are matched to the line at FREQ = 30 GHz
// only; with the plane-wave admittance of the grid their mismatch at the
// band edges is |G| ~ 0.003 to 0.005, which without the extraction's port
// correction would leave |S11| up to 2 |G| ~ 0.01. Observed after the
// correction: 4e-6 at 30 GHz, at most 1e-4 at 12 and 48 GHz; bound 1e-3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/services/solver_services.h"
#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/wideband/wideband.h"
#include "solver/app/console_host.h"
#include "solver/app/solvix_doc.h"
#include "solver/app/tests/calculation_test_support.h"
#include "solver/core/calculation/rect_node.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ReadAll;

constexpr double kPi = 3.141592653589793;
constexpr double kSpeedOfLight = 299792458.0;
constexpr double kDelta = 0.5e-3;             // DELTA of the task, m
constexpr double kLineLength = 80 * kDelta;   // port column 0 to port column 80
constexpr double kReferenceFrequency = 30e9;  // FREQ of the task
constexpr double kMagnitudeTolerance = 1e-4;
constexpr double kPhaseTolerance = 1e-4;  // rad
constexpr double kReflectionBound = 1e-3;

// Phase of S21 of the line for the grid's own wave number (see above).
double GridLinePhase(double frequencyHz) {
  const double dt = kDelta / (std::sqrt(2.0) * kSpeedOfLight);
  const double phasePerCell = std::acos(2 * std::cos(2 * kPi * frequencyHz * dt) - 1);
  return -phasePerCell / kDelta * kLineLength;
}

// Phase of S21 for a wave that travels at c at every frequency.
double ContinuousLinePhase(double frequencyHz) {
  return -2 * kPi * frequencyHz / kSpeedOfLight * kLineLength;
}

// The distance, in radians, between the phase of s and the phase phi.
double PhaseError(std::complex<double> s, double phi) {
  return std::abs(std::arg(s * std::polar(1.0, -phi)));
}

struct Record {
  double frequency;
  std::complex<double> s11, s21;
};

std::vector<Record> ReadColumnOfPort1(const fs::path& file) {
  SMatrixFileContents s;
  EXPECT_EQ(s.Read(file.string()), 0) << file;
  std::vector<Record> records;
  for (int r = 0; r < s.recordCount(); ++r) {
    const int dimension = s.head(r).dimension;
    EXPECT_EQ(dimension, 2);
    const std::complex<double>* m = s.matrix(r);  // row-major
    records.push_back({s.frequency(r), m[0], m[dimension]});
  }
  return records;
}

// |S21| = 1, the grid's line phase and a small |S11| at every record.
void ExpectLineAtEveryRecord(const std::vector<Record>& records) {
  double worstContinuousError = 0;
  for (const Record& r : records) {
    const double ghz = r.frequency / 1e9;
    EXPECT_NEAR(std::abs(r.s21), 1.0, kMagnitudeTolerance) << ghz << " GHz";
    EXPECT_LT(PhaseError(r.s21, GridLinePhase(r.frequency)), kPhaseTolerance)
        << ghz << " GHz: S21 " << r.s21 << " expected phase " << GridLinePhase(r.frequency);
    EXPECT_LT(std::abs(r.s11), kReflectionBound) << ghz << " GHz: S11 " << r.s11;
    worstContinuousError =
        std::max(worstContinuousError, PhaseError(r.s21, ContinuousLinePhase(r.frequency)));
  }
  // The check above resolves the grid's dispersion: against the continuous
  // relation the upper tones are far outside the tolerance.
  EXPECT_GT(worstContinuousError, 100 * kPhaseTolerance);
}

class WidebandLineEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServicesForTest();
    SetConsoleOutputForTest(&console_);
    SetAutoRun();  // console lines are written in batch mode only
    dir_ = fs::path(KOR_TEST_TMP_DIR) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name :
         {"magnetic_line_wideband.tpl", "gauss_pulse_tones.sig", "gauss_pulse.sig"})
      fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / name, dir_ / name);
  }
  void TearDown() override {
    SetConsoleOutputForTest(nullptr);
    ResetServicesForTest();
  }
  // Runs both steps of the task through the document; the result code.
  int RunTask() {
    kor::core::RunSettings settings;
    settings.autoRun = true;  // as the batch program: no wait for a viewer
    CSolvix_HDoc doc(MakeXModeCalculation(host_, settings));
    doc.SetPathName((dir_ / "magnetic_line_wideband.tpl").string());
    doc.RunAll();
    errorText_ = doc.GetSolverMessage();
    return GetRunResult();
  }

  ConsoleHost host_;
  std::string console_;
  std::string errorText_;
  fs::path dir_;
};

TEST_F(WidebandLineEndToEnd, ListedTonesAndScannedBandCrossTheLineWhole) {
  ASSERT_EQ(RunTask(), 0) << errorText_ << "\n" << console_;
  EXPECT_EQ(errorText_, "Error:no");
  // No cut-off error, no window warning, no uncorrected port.
  EXPECT_EQ(console_.find("WARNING"), std::string::npos) << console_;
  EXPECT_EQ(console_.find("ERROR"), std::string::npos) << console_;

  // Step 1: the tones the port signal file lists under #FREQ (GHz), in order.
  const std::vector<double> listed = {12, 16, 20, 24, 28, 30, 32, 36, 40, 44, 48};
  const std::vector<Record> tones = ReadColumnOfPort1(dir_ / "line_tones.s");
  ASSERT_EQ(tones.size(), listed.size());
  for (size_t i = 0; i < listed.size(); ++i)
    EXPECT_NEAR(tones[i].frequency, listed[i] * 1e9, 1.0) << i;
  ExpectLineAtEveryRecord(tones);

  // Step 2: no list, so the scan finds the pulse's single peak and spreads
  // 21 tones over the band where the incident spectrum is above a tenth of
  // its peak. For exp(-((t - t0) / tau)^2) sin(2 pi fc (t - t0)) that band is
  // fc +- sqrt(ln 10) / (pi tau) = 30 +- 15.11 GHz; the sampled, linearly
  // interpolated pulse and the scan's bins of 44 MHz move its ends by less
  // than 0.25 GHz.
  const std::vector<Record> band = ReadColumnOfPort1(dir_ / "line_band.s");
  ASSERT_EQ(band.size(), 21u);
  const double halfBand = std::sqrt(std::log(10.0)) / (kPi * 0.032e-9);
  EXPECT_NEAR(band.front().frequency, kReferenceFrequency - halfBand, 0.25e9);
  EXPECT_NEAR(band.back().frequency, kReferenceFrequency + halfBand, 0.25e9);
  const double spacing = (band.back().frequency - band.front().frequency) / 20;
  for (size_t i = 1; i < band.size(); ++i)
    EXPECT_NEAR(band[i].frequency - band[i - 1].frequency, spacing, 1e-6 * spacing) << i;
  ExpectLineAtEveryRecord(band);
}

// The port kind is what spares the run its cut-off: the same signal file
// read as if its ports had conducting ends (port lines without their sixth
// value) puts every tone of this 3 mm aperture below the cut-off
// (c / 2W = 50 GHz), so every column is zeros and the error says why.
TEST_F(WidebandLineEndToEnd, SameRunReadWithConductingEndedPortsIsCutOff) {
  ASSERT_EQ(RunTask(), 0) << errorText_ << "\n" << console_;
  std::string text = ReadAll(dir_ / "line_tones.t");
  const std::string magneticMark = " 1\r\n";
  int portLines = 0;
  for (size_t at = text.find("#KOR_GROTS_Port "); at != std::string::npos;
       at = text.find("#KOR_GROTS_Port ", at + 1)) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    ASSERT_EQ(text.compare(end - 2, 4, magneticMark), 0) << text.substr(at, end - at);
    text.erase(end - 2, 2);
    ++portLines;
  }
  ASSERT_EQ(portLines, 2);
  const fs::path conducting = dir_ / "conducting.t";
  std::ofstream(conducting, std::ios::binary) << text;

  CKorWideband wideband;
  wideband.Compute(conducting.string(), (dir_ / "conducting.s").string(), 0, 0);
  ASSERT_TRUE(wideband.HasError());
  EXPECT_EQ(wideband.GetErrorText().rfind("Wideband: error at 11 of 11 frequencies", 0), 0u)
      << wideband.GetErrorText();
  EXPECT_NE(wideband.GetErrorText().find("is below the cutoff of port 1 (aperture 0.003 m)"),
            std::string::npos)
      << wideband.GetErrorText();
}

}  // namespace
