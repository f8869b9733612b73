// The tones of a wideband run: the file's signal-frequency list, or the
// peaks of a spectrum scan of the excited port's incident wave.

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/wideband/wideband.h"

namespace kor {

namespace {

constexpr double kExcitationThreshold = 1e-12;
constexpr double kPeakThreshold = 0.1;  // of the largest bin
constexpr int kBandTones = 21;

// Length of a whole number of periods of the spacing s that fits best into
// `duration` (0 when none is defined).
double WholePeriods(double duration, double s) {
  return std::floor(duration * s + 0.5) / s;
}

}  // namespace

int CKorWideband::FindExcitedPort() const {
  const size_t n = static_cast<size_t>(sampleCount);
  for (int port = 0; port < portCount; ++port) {
    const WidebandSeries s = IncidentSeries(port);
    for (size_t i = 0; i < n; ++i)
      if (std::fabs(s[i]) > kExcitationThreshold) return port;
  }
  return -1;
}

void CKorWideband::ScanSpectrum(WidebandSeries s, double binWidth, bool windowed,
                                std::vector<double>& amplitude) const {
  const double end = times[static_cast<size_t>(sampleCount) - 1];
  for (int k = 0; k < kWidebandScanBins; ++k) {
    const double f = (k + 1) * binWidth;
    amplitude[static_cast<size_t>(k)] =
        std::abs(windowed ? FourierWindow(s, f, analysisStart, end) : FourierAt(s, f));
  }
}

void CKorWideband::PickPeaks(const std::vector<double>& amplitude, double binWidth) {
  const double peak = *std::max_element(amplitude.begin(), amplitude.end());
  if (!(peak > 0)) return;
  const double threshold = kPeakThreshold * peak;
  // Half-width of a peak: the bins that one tone occupies in a record of this
  // length, at least 3.
  const double end = times[static_cast<size_t>(sampleCount) - 1];
  const double width = 1 / ((end - analysisStart) * binWidth) + 0.5;
  const int halfWidth =
      width >= kWidebandScanBins ? kWidebandScanBins : std::max(3, static_cast<int>(width));
  const auto A = [&](int k) { return amplitude[static_cast<size_t>(k)]; };
  for (int k = 1;
       k < kWidebandScanBins - 1 && tones.size() < static_cast<size_t>(kWidebandMaxFrequencies);
       ++k) {
    if (!(A(k) > threshold && A(k) >= A(k - 1) && A(k) > A(k + 1))) continue;
    const int lo = std::max(k - halfWidth, 0);
    const int hi = std::min(k + halfWidth, kWidebandScanBins - 1);
    bool largest = true;
    for (int other = lo; other <= hi && largest; ++other) largest = other == k || A(other) <= A(k);
    if (!largest) continue;
    // Parabola through the three bins around the peak.
    double d = 0;
    const double denominator = A(k - 1) - 2 * A(k) + A(k + 1);
    if (std::fabs(denominator) > 1e-300) {
      const double vertex = 0.5 * (A(k - 1) - A(k + 1)) / denominator;
      if (vertex >= -1 && vertex <= 1) d = vertex;
    }
    tones.push_back((k + 1 + d) * binWidth);
  }
}

void CKorWideband::PickBand(const std::vector<double>& amplitude, double binWidth) {
  tones.clear();
  const double peak = *std::max_element(amplitude.begin(), amplitude.end());
  const double threshold = kPeakThreshold * peak;
  int first = -1, last = -1;
  for (int k = 0; k < kWidebandScanBins; ++k) {
    if (amplitude[static_cast<size_t>(k)] > threshold) {
      if (first < 0) first = k;
      last = k;
    }
  }
  if (first < 0 || last <= first) return;
  for (int m = 0; m < kBandTones; ++m)
    tones.push_back((first + 1 + (last - first) * static_cast<double>(m) / (kBandTones - 1)) *
                    binWidth);
}

void CKorWideband::FindFrequencies() {
  if (errorFlag) return;
  tones.clear();
  const size_t n = static_cast<size_t>(sampleCount);
  const double t0 = times[0];
  const double t1 = times[n - 1];
  const double duration = t1 - t0;

  if (!signalFrequencies.empty()) {
    tones = signalFrequencies;
    if (steadyFlag) {
      analysisStart = t1 - 0.5 * duration;
      const size_t count = tones.size();
      if (count >= 2) {
        const double spacing = (tones[count - 1] - tones[0]) / static_cast<double>(count - 1);
        if (spacing > 0) {
          const double length = WholePeriods(0.5 * duration, spacing);
          if (length > 0 && length <= duration) analysisStart = t1 - length;
        }
      }
    }
    return;
  }

  const int excited = FindExcitedPort();
  if (excited < 0) return SetError("Wideband: no excited port in the signal file");
  if (!(t0 < t1)) return SetError("Wideband: bad time column in the signal file");

  double fmax = 0.25 * static_cast<double>(n - 1) / duration;
  if (!portRecords.empty() && portRecords[0].referenceFrequency > 0)
    fmax = std::min(3 * portRecords[0].referenceFrequency, fmax);
  const double binWidth = fmax / kWidebandScanBins;
  analysisStart = steadyFlag ? t1 - 0.5 * duration : t0;

  std::vector<double> amplitude;
  try {
    amplitude.assign(kWidebandScanBins, 0.0);
  } catch (const std::bad_alloc&) {
    return SetError("Wideband: not enough memory for the spectrum scan");
  }
  const WidebandSeries series = IncidentSeries(excited);
  ScanSpectrum(series, binWidth, steadyFlag, amplitude);
  const double peak = *std::max_element(amplitude.begin(), amplitude.end());
  if (peak > 0) {
    PickPeaks(amplitude, binWidth);
    if (tones.size() <= 2) PickBand(amplitude, binWidth);
  }

  // A persisting response is analysed over a whole number of periods of the
  // tone spacing, so the tones do not leak into each other; the peaks are
  // then picked again from the spectrum of that interval.
  if (steadyFlag && tones.size() >= 2) {
    const double spacing = (tones.back() - tones.front()) / static_cast<double>(tones.size() - 1);
    if (spacing > 0) {
      const double interval = t1 - analysisStart;
      const double length = WholePeriods(interval, spacing);
      if (length > 0 && length <= 1.0001 * interval) {
        analysisStart = t1 - length;
        ScanSpectrum(series, binWidth, true, amplitude);
        tones.clear();
        PickPeaks(amplitude, binWidth);
      }
    }
  }
  if (tones.empty()) SetError("Wideband: no frequency carries energy in this file");
}

}  // namespace kor
