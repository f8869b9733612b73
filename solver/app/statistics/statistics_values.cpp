/*
 * Derives the statistics dialog's numbers for one step. SetStep must run first: it clears the
 * values, copies the parameter and topology records (resetting a copy when its record is null) and
 * keeps the output and log pointers. ComputeDisplayValues then fills the derived values from those
 * copies, with the memory estimate taken from the mode. PhaseAccuracyPercent and AccuracyText turn
 * the time step and frequency into the accuracy text.
 */
#include "solver/app/statistics/statistics_values.h"

#include <cmath>

#include "foundation/numbers/truncated_pi.h"
#include "platform/c_locale.h"
#include "solver/core/calculation/status_texts.h"

namespace kor::app {

namespace {

constexpr double kLightSpeed = 299792458.0;
// Smaller magnitudes count as zero.
constexpr double kZero = 1e-38;

bool IsZero(double value) {
  return std::fabs(value) < kZero;
}

// value / unit, 0 for a zero unit.
double InUnit(double value, double unit) {
  return IsZero(unit) ? 0.0 : value / unit;
}

// Rounds half up for positive values: 2.3456 becomes 2345.6 + 0.5 = 2346.1, truncated to 2346,
// then 2.346.
double RoundTo3Decimals(double value) {
  return std::trunc(value * 1000 + 0.5) / 1000;
}

}  // namespace

double PhaseAccuracyPercent(double dt, double freq) {
  // w is the phase advance per time step, 2·pi·dt·freq. A w too small to divide by returns 0.
  const double w = std::fabs(2 * kPiTruncated * dt * freq);
  if (w < 1.1754943508222875e-38) return 0;
  // The ratio minus 1 is scaled by 10^6, truncated, and divided by 10^4, giving percent with four
  // decimals. For example, a ratio of 1.0001234567 gives 123.4567, truncated to 123, so 0.0123 %.
  return std::trunc((std::acos(2 * std::cos(w) - 1) / (std::sqrt(2.0) * w) - 1) * 1000000) / 10000;
}

std::string AccuracyText(double percent) {
  return platform::FormatC("%lg ", percent) + "%";
}

void StatisticsData::SetStep(int step, const std::string& errorText,
                             const CKorVXH_IndanParam* param, const CKorVXH_IndanTopology* topology,
                             const CKorVXH_IndanOutput* output, kor::core::CalcTimeLog* log) {
  // Resetting first means nothing from the previous step survives, navigation included.
  values = StatisticsValues();
  values.step = step;
  values.errorText = errorText;
  if (param)
    param_.CopyFrom(*param);
  else
    param_.Reset();
  if (topology)
    topology_.CopyFrom(*topology);
  else
    topology_.Reset();
  output_ = output;
  log_ = log;
}

void StatisticsData::ComputeDisplayValues(const kor::core::ModeIdentity& mode) {
  StatisticsValues& v = values;
  const CKorVXH_IndanParam& p = param_;
  v.modelText = kor::core::ModelName();
  v.navigation = 0;
  v.xSizePerWavelength = v.ySizePerWavelength = v.timePerT0 = v.timePerPeriod = 0;
  v.nodes = v.memoryMb = 0;
  // Every derived value is recomputed from the copies on each call.
  v.blocks = topology_.GetBlockCount();

  const double lengthUnit = p.GetLongUnitFactor();
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  p.GetBounds(xMin, xMax, yMin, yMax);
  const double freq = p.GetFreq();
  v.delta = InUnit(p.GetDelta(), lengthUnit);
  v.frequency = InUnit(freq, p.GetFreqUnitFactor());

  v.wavelength = 0;
  // Wavelength is computed only when both the frequency and the length factor are nonzero. At 10
  // GHz, c/f = 0.0299792458; with a length factor of 0.001 the shown wavelength is about 29.98.
  // The raw bounds are divided by this same c/f, so they share its base unit.
  if (!IsZero(freq) && !IsZero(lengthUnit)) {
    const double wavelengthM = kLightSpeed / freq;
    v.xSizePerWavelength = RoundTo3Decimals((xMax - xMin) / wavelengthM);
    v.ySizePerWavelength = RoundTo3Decimals((yMax - yMin) / wavelengthM);
    v.wavelength = wavelengthM / lengthUnit;
  }

  // Nodes and the memory estimate are filled only when delta is nonzero. A null output counts as a
  // single-step run.
  if (IsZero(v.delta)) {
    v.wavelengthPerDelta = 0;
  } else {
    v.wavelengthPerDelta = v.wavelength / v.delta;
    v.nodes = static_cast<double>(p.GetNX()) * static_cast<double>(p.GetNY());
    const bool multiStep = output_ && output_->GetFieldIntegrated()->IsMultiStep();
    v.memoryMb = mode.statisticsMemoryMb(
        v.blocks, static_cast<double>(topology_.GetBlockList()->TotalNodeCount()), v.nodes,
        multiStep);
  }

  const double dt = p.GetTimeStep();
  const double timeUnit = p.GetTimeUnitFactor();
  const double span = p.GetTmax() - p.GetTmin();
  v.t0 = InUnit(dt, timeUnit);
  // With dt = 1e-12 and freq = 1e10, dt·freq = 0.01, so periodPerT0 is 100. A span of 1e-9 then
  // gives timePerT0 = 1000 and timePerPeriod = 10.
  if (IsZero(dt * freq)) {
    v.periodPerT0 = 0;
  } else {
    v.periodPerT0 = 1 / (dt * freq);
    v.timePerT0 = std::trunc(span / dt + 0.5);
    v.timePerPeriod = std::trunc(freq * span + 0.5);
  }

  // This always replaces the "100 %" default, even when the phase error is 0.
  v.accuracyText = AccuracyText(PhaseAccuracyPercent(dt, freq));

  // The raw bounds and times are shown in the task's units.
  v.xMin = InUnit(xMin, lengthUnit);
  v.xMax = InUnit(xMax, lengthUnit);
  v.yMin = InUnit(yMin, lengthUnit);
  v.yMax = InUnit(yMax, lengthUnit);
  v.timeMin = InUnit(p.GetTmin(), timeUnit);
  v.timeMax = InUnit(p.GetTmax(), timeUnit);
}

}  // namespace kor::app
