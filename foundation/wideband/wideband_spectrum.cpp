// Complex amplitudes of sample series: Fourier integrals over the record or
// a window, and the least-squares fit of all tones at once.

#include <cmath>
#include <new>

#include "foundation/wideband/wideband.h"
#include "foundation/wideband/wideband_linear_solve.h"

namespace kor {

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

WidebandSeries CKorWideband::IncidentSeries(int port) const {
  return {incident.data() + port, static_cast<size_t>(portCount)};
}

WidebandSeries CKorWideband::ReflectedSeries(int port) const {
  return {reflected.data() + port, static_cast<size_t>(portCount)};
}

std::complex<double> CKorWideband::FourierAt(WidebandSeries s, double frequencyHz) const {
  const size_t n = static_cast<size_t>(sampleCount);
  if (n < 2) return 0;
  const double w = kTwoPi * frequencyHz;
  double re = 0, im = 0;
  for (size_t i = 1; i < n; ++i) {
    const double value = s[i];
    // A zero sample adds exactly nothing; pulses are mostly zeros.
    if (value == 0) continue;
    const double dt = times[i] - times[i - 1];
    const double phase = w * times[i];
    re += value * std::cos(phase) * dt;
    im += value * -std::sin(phase) * dt;
  }
  return {re, im};
}

std::complex<double> CKorWideband::FourierWindow(WidebandSeries s, double frequencyHz, double start,
                                                 double end) const {
  const size_t n = static_cast<size_t>(sampleCount);
  if (n < 2) return 0;
  const double w = kTwoPi * frequencyHz;
  double re = 0, im = 0, duration = 0;
  for (size_t i = 1; i < n; ++i) {
    if (!(times[i] >= start && times[i] <= end)) continue;
    const double dt = times[i] - times[i - 1];
    duration += dt;
    const double value = s[i];
    if (value == 0) continue;
    const double phase = w * times[i];
    re += value * std::cos(phase) * dt;
    im += value * -std::sin(phase) * dt;
  }
  if (!(duration > 0)) return 0;
  const double scale = 2 / duration;
  return {re * scale, im * scale};
}

int CKorWideband::FitTones(WidebandSeries s, double start, double end,
                           std::vector<std::complex<double>>& amplitudes) const {
  std::vector<std::vector<std::complex<double>>> all;
  const int solved = FitTonesOfSeries({s}, start, end, all);
  amplitudes = solved ? std::move(all[0]) : std::vector<std::complex<double>>();
  return solved;
}

int CKorWideband::FitTonesOfSeries(
    const std::vector<WidebandSeries>& series, double start, double end,
    std::vector<std::vector<std::complex<double>>>& amplitudes) const {
  amplitudes.clear();
  const size_t toneCount = tones.size();
  const size_t unknowns = 2 * toneCount;
  const size_t m = series.size();
  if (toneCount == 0 || m == 0) return 0;
  // Model: s(t) = sum_j x[2j] cos(2 pi f_j t) - x[2j+1] sin(2 pi f_j t), the
  // real part of (x[2j] + i x[2j+1]) e^(i 2 pi f_j t). Normal equations
  // (sum c c^T) x = sum c s with the basis c of each sample; only the upper
  // triangle is summed, then mirrored.
  std::vector<double> normal, rhs, basis, omega;
  try {
    normal.assign(unknowns * unknowns, 0.0);
    rhs.assign(unknowns * m, 0.0);
    basis.assign(unknowns, 0.0);
    omega.resize(toneCount);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (size_t j = 0; j < toneCount; ++j) omega[j] = kTwoPi * tones[j];
  const size_t n = static_cast<size_t>(sampleCount);
  for (size_t i = 0; i < n; ++i) {
    const double t = times[i];
    if (!(t >= start && t <= end)) continue;
    for (size_t j = 0; j < toneCount; ++j) {
      const double phase = omega[j] * t;
      basis[2 * j] = std::cos(phase);
      basis[2 * j + 1] = -std::sin(phase);
    }
    for (size_t a = 0; a < unknowns; ++a) {
      const double ca = basis[a];
      double* row = &normal[a * unknowns];
      for (size_t b = a; b < unknowns; ++b) row[b] += ca * basis[b];
      double* r = &rhs[a * m];
      for (size_t c = 0; c < m; ++c) r[c] += ca * series[c][i];
    }
  }
  for (size_t a = 0; a < unknowns; ++a)
    for (size_t b = 0; b < a; ++b) normal[a * unknowns + b] = normal[b * unknowns + a];
  if (!SolveLinearSystemColumns(normal.data(), rhs.data(), static_cast<int>(unknowns),
                                static_cast<int>(m)))
    return 0;
  try {
    amplitudes.assign(m, std::vector<std::complex<double>>(toneCount));
  } catch (const std::bad_alloc&) {
    amplitudes.clear();
    return 0;
  }
  for (size_t c = 0; c < m; ++c)
    for (size_t j = 0; j < toneCount; ++j)
      amplitudes[c][j] = {rhs[2 * j * m + c], rhs[(2 * j + 1) * m + c]};
  return 1;
}

}  // namespace kor
