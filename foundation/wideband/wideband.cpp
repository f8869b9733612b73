// The run of a wideband extraction and its tone loop: S = b / a for every
// port at every tone, corrected and stored column by column.

#include "foundation/wideband/wideband.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/smatrix/smatrix_store.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// The error text while no error is set; the tone loop writes it back after it has counted the
// failure of one tone.
constexpr char kNoError[] = "No error";
// A port counts as excited once any incident sample exceeds this absolute value.
constexpr double kExcitationThreshold = 1e-12;
// At most this many failed frequencies are named in the summary; any further ones show as ", ...".
constexpr int kListedFailures = 10;
// The failure summary is cut to this many characters.
constexpr size_t kMaxErrorLength = 1023;

}  // namespace

// Reset gives every field a defined value before any step runs.
CKorWideband::CKorWideband() {
  Reset();
}

CKorWideband::~CKorWideband() {
  Reset();
}

void CKorWideband::Reset() {
  times = {};
  incident = {};
  reflected = {};
  signalFileName.clear();
  sMatrixFileName.clear();
  warningText.clear();
  errorText = kNoError;
  errorFlag = 0;
  widebandFlag = 0;
  steadyFlag = 0;
  sampleCount = 0;
  portCount = 0;
  Tmin = 0;
  Tmax = 0;
  analysisStart = 0;
  signalFrequencies.clear();
  tones.clear();
  portRecords.clear();
  referenceWarned.clear();
}

// Sets the flag and overwrites any earlier text, so only the last error stays.
void CKorWideband::SetError(const std::string& text) {
  errorFlag = 1;
  errorText = text;
}

// Joins warnings with one space, so each warning is kept.
void CKorWideband::AddWarning(const std::string& text) {
  if (!warningText.empty()) warningText += ' ';
  warningText += text;
}

// Only stores the names and the window; nothing is read until ReadHeader.
void CKorWideband::SetInput(const std::string& signalFile, const std::string& sMatrixFile,
                            double windowStart, double windowEnd) {
  signalFileName = signalFile;
  sMatrixFileName = sMatrixFile;
  Tmin = windowStart;
  Tmax = windowEnd;
}

void CKorWideband::Compute(const std::string& signalFile, const std::string& sMatrixFile,
                           double windowStart, double windowEnd) {
  // Reset comes first because it clears the names that SetInput then stores.
  Reset();
  SetInput(signalFile, sMatrixFile, windowStart, windowEnd);
  ReadHeader();
  ReadSignals();
  CheckWindow();
  FindFrequencies();
  ComputeSMatrix();
}

// Checks only the ports after `excited` and warns at most once, for the first of them with a
// sample above the threshold. Ports are shown 1-based.
void CKorWideband::WarnSecondExcitedPort(int excited) {
  const size_t n = static_cast<size_t>(sampleCount);
  for (int port = excited + 1; port < portCount; ++port) {
    const WidebandSeries s = IncidentSeries(port);
    for (size_t i = 0; i < n; ++i) {
      if (std::fabs(s[i]) > kExcitationThreshold) {
        AddWarning(
            platform::FormatC("Wideband: port %d is excited as well - only the column of port %d "
                              "is computed, the incident wave of port "
                              "%d is ignored; excite one port per step",
                              port + 1, excited + 1, port + 1));
        return;
      }
    }
  }
}

void CKorWideband::ComputeSMatrix() {
  if (errorFlag) return;
  const int excited = FindExcitedPort();
  if (excited < 0) return SetError("Wideband: no excited port");
  WarnSecondExcitedPort(excited);
  StoreColumns(excited);
}

void CKorWideband::StoreColumns(int excited) {
  const size_t toneCount = tones.size();
  const size_t ports = static_cast<size_t>(portCount);
  // The last sample time closes the steady-mode fit interval.
  const double t1 = times[static_cast<size_t>(sampleCount) - 1];
  // In steady mode the fit starts at analysisStart; otherwise the Fourier sums cover the whole
  // record.
  const double start = steadyFlag ? analysisStart : times[0];

  // Amplitudes of the incident wave (index 0) and of every port's reflected
  // wave (index 1 + port) at every tone. The steady mode fits all series with
  // one normal matrix, which depends only on the tones and the times.
  std::vector<std::vector<std::complex<double>>> amplitudes;
  std::vector<WidebandSeries> series;
  try {
    series.push_back(IncidentSeries(excited));
    for (int port = 0; port < portCount; ++port) series.push_back(ReflectedSeries(port));
    if (!steadyFlag) {
      amplitudes.assign(series.size(), std::vector<std::complex<double>>(toneCount));
      for (size_t k = 0; k < toneCount; ++k)
        for (size_t m = 0; m < series.size(); ++m)
          amplitudes[m][k] = FourierAt(series[m], tones[k]);
    }
  } catch (const std::bad_alloc&) {
    // This also drops any partial amplitudes, and no column is stored.
    return SetError("Wideband: not enough memory");
  }
  // In steady mode one fit fills all amplitudes, with the same indexing as the Fourier branch.
  if (steadyFlag && !FitTonesOfSeries(series, start, t1, amplitudes))
    return SetError("Wideband: can not resolve the tones of the incident wave");

  const std::vector<std::complex<double>>& a = amplitudes[0];
  double largest = 0;
  for (const auto& value : a) largest = std::max(largest, std::norm(value));
  // A tone fails when its incident power is below 1e-12 of the strongest, i.e. its amplitude is
  // below 1e-6 of it. For example, with a largest |a| of 2, any |a_k| under 2e-6 fails.
  const double floor = 1e-12 * largest;

  std::vector<std::complex<double>> S(ports);
  int failures = 0;
  std::string firstFailure;
  std::string failedFrequencies;
  for (size_t k = 0; k < toneCount; ++k) {
    std::fill(S.begin(), S.end(), std::complex<double>(0));
    const double energy = std::norm(a[k]);
    // The 1e-300 bound also rejects tones when every amplitude is 0, since the floor is then 0.
    if (energy < 1e-300 || energy < floor) {
      SetError(platform::FormatC("Wideband: the incident wave has no energy at %lg Hz", tones[k]));
    } else {
      for (size_t port = 0; port < ports; ++port) S[port] = amplitudes[1 + port][k] / a[k];
      ApplyPortCorrection(S, excited, tones[k]);
    }
    // The error may come from the energy check or from ApplyPortCorrection. It is counted and then
    // cleared, and a column of zeros is still stored, so the file keeps one column per tone.
    if (errorFlag) {
      if (++failures == 1) firstFailure = errorText;
      if (failures <= kListedFailures)
        failedFrequencies += platform::FormatC("%s%lg", failures == 1 ? "" : ", ", tones[k]);
      errorText = kNoError;
      errorFlag = 0;
      std::fill(S.begin(), S.end(), std::complex<double>(0));
    }
    // A write failure ends the loop at once; the columns already written stay in the file.
    if (StoreSMatrixColumn(excited + 1, sMatrixFileName, S.data(), tones[k], portCount) != 0)
      return SetError("Wideband: can not write the S-matrix file");
  }
  // For example, 12 failures out of 50 list the first 10 frequencies followed by ", ...", then the
  // first tone's error text.
  if (failures > 0) {
    std::string summary = platform::FormatC(
        "Wideband: error at %d of %d frequencies (%s%s Hz) - the S-matrix is zeros there. %s",
        failures, static_cast<int>(toneCount), failedFrequencies.c_str(),
        failures > kListedFailures ? ", ..." : "", firstFailure.c_str());
    if (summary.size() > kMaxErrorLength) summary.resize(kMaxErrorLength);
    SetError(summary);
  }
}

}  // namespace kor
