// The S row of a loaded window: pairwise sine fits, averages, the excited
// input, normalisation by its incident wave, the zero-pair note and the
// finiteness check.

#include <cmath>
#include <new>

#include "foundation/numbers/truncated_pi.h"
#include "foundation/smatrix/ksmatrix.h"
#include "foundation/smatrix/smatrix_store.h"
#include "platform/c_locale.h"

namespace kor {

namespace {
// Magnitudes below this count as zero samples.
constexpr double kZeroSample = 2.2250738585072014e-307;
// A denominator l below this, and not larger than g, makes FitSinePair drop the pair.
constexpr double kFloatMin = 1.1754943508222875e-38;
// The program's values of 2 pi and pi.
constexpr double kTwoPi = 2 * kPiTruncated;
constexpr int kUp = 0;
constexpr int kUo = 1;
}  // namespace

// Runs the steps in order: the row, the averages of Uo, the excited input, division by its Up
// average, the zero-pair note and the finiteness check. Each step returns at once after an earlier
// error.
void CKorSMatrix::Calculate() {
  if (errorFlag) return;
  AllocRow();
  TtoS();
  SetnLineInSMatrix();
  Normalise();
  if (!notesSuppressed) NoteZeroPairs();
  CheckFinite();
}

void CKorSMatrix::AllocRow() {
  if (errorFlag) return;
  if (nInput < 1) return SetError(InFile("Init error nInput < 1 in file {%s}"));
  try {
    // Every entry starts as kSMatrixNotComputed until TtoSOne writes its average.
    sRow.assign(static_cast<size_t>(nInput), {kSMatrixNotComputed, kSMatrixNotComputed});
  } catch (const std::bad_alloc&) {
    return SetError(InFile("Memory allocation error for TimeArray in file {%s}"));
  }
  // Resets the excited input so that a row from an earlier calculation cannot leave one behind.
  nLineInSMatrix = -1;
}

void CKorSMatrix::TtoS() {
  if (errorFlag) return;
  if (sRow.empty())
    return SetError(InFile("TtoS: Init error S-matrix pointer is NULL in file {%s}"));
  if (nPoint < 1) return SetError(InFile("TtoS: Init error nPoint < 1 in file {%s}"));
  if (nInput < 1) return SetError(InFile("TtoS: Init error nInput < 1 in file {%s}"));
  if (pdTsignal.empty()) return SetError(InFile("TtoS: Init error pdTsignal == NULL in file {%s}"));
  if (pdTime.empty()) return SetError(InFile("TtoS: Init error pdTime == NULL in file {%s}"));
  // Stops at the first input whose average fails.
  for (int input = 0; input < nInput && !errorFlag; ++input) TtoSOne(input);
}

void CKorSMatrix::TtoSOne(int input) {
  if (errorFlag) return;
  if (sRow.empty())
    return SetError(InFile("TtoSOne: Init error S-matrix pointer is NULL in file {%s}"));
  if (nPoint < 2) return SetError(InFile("TtoSOne: Init error nPoint < 2 in file {%s}"));
  if (nInput < input + 1) {
    return SetError(platform::FormatC("TtoSOne: Init error nInput < %d in file {%s}", input + 1,
                                      TFileName.c_str()));
  }
  if (pdTsignal.empty())
    return SetError(InFile("TtoSOne: Init error pdTsignal == NULL in file {%s}"));
  if (pdTime.empty()) return SetError(InFile("TtoSOne: Init error pdTime == NULL in file {%s}"));
  std::complex<double> average;
  // Only the outgoing wave is averaged here; division by the incident wave comes later in
  // Normalise.
  if (!AverageAmplitude(input, kUo, average)) {
    return SetError(platform::FormatC("TtoSOne: input %d in file {%s}", input, TFileName.c_str()));
  }
  sRow[static_cast<size_t>(input)] = average;
}

bool CKorSMatrix::AverageAmplitude(int input, int wave, std::complex<double>& average) const {
  std::complex<double> sum;
  int pairs = 0;
  // Fits nPoint - 1 pairs of consecutive samples, so 11 points give 10 pairs.
  for (int p = 1; p < nPoint; ++p) {
    pairs += FitSinePair(sum, Sample(p - 1, input, wave), pdTime[static_cast<size_t>(p - 1)],
                         Sample(p, input, wave), pdTime[static_cast<size_t>(p)]);
  }
  if (pairs == 0) return false;
  average = sum / static_cast<double>(pairs);
  return true;
}

// The sine A sin(w t + phi) through (t1, s1) and (t2, s2), added as A e^(i phi):
// with p = w t, g = s2 sin p1 - s1 sin p2 = A sin(phi) sin(p1 - p2) and
// l = s2 cos p1 - s1 cos p2 = A cos(phi) sin(p2 - p1), so tan phi = -g / l.
int CKorSMatrix::FitSinePair(std::complex<double>& accumulator, double s1, double t1, double s2,
                             double t2) const {
  // A pair of zero samples counts as a fit but adds nothing, so it lowers the average toward 0.
  if (std::fabs(s1) < kZeroSample && std::fabs(s2) < kZeroSample) return 1;
  const double w = FREQ * kTwoPi;
  const double p1 = w * t1;
  const double p2 = w * t2;
  const double g = s2 * std::sin(p1) - s1 * std::sin(p2);
  const double l = s2 * std::cos(p1) - s1 * std::cos(p2);
  if (std::fabs(g) < kZeroSample && std::fabs(l) < kZeroSample) return 0;
  // Drops the pair when l is too small to divide by and not larger than g.
  if (!(std::fabs(g) < std::fabs(l)) && std::fabs(l) < kFloatMin) return 0;
  // With A = 1 and phi = 0, p1 = pi/2 and p2 = pi give s1 = 1 and s2 = 0, so g = 0, l = 1 and phi
  // = 0.
  double phi = std::atan(-g / l);
  const double q1 = std::sin(phi + p1);
  const double q2 = std::sin(phi + p2);
  if (std::fabs(q1) < kZeroSample && std::fabs(q2) < kZeroSample) return 0;
  // Divides by the larger of the two sines so that a sine near zero is not used; in the example,
  // q1 = 1 gives amplitude 1.
  double amplitude = std::fabs(q1) > std::fabs(q2) ? s1 / q1 : s2 / q2;
  if (amplitude < 0) {
    amplitude = -amplitude;
    // -A sin(x) equals A sin(x - pi), so the sign moves into the phase and the amplitude stays
    // positive.
    phi -= kPiTruncated;
  }
  accumulator += std::complex<double>(amplitude * std::cos(phi), amplitude * std::sin(phi));
  return 1;
}

int CKorSMatrix::IsInputExcite(int input) {
  if (errorFlag) return 0;
  if (nPoint < 1) {
    SetError(InFile("IsInputExcite: Init error nPoint < 1 in file {%s}"));
    return 0;
  }
  if (nInput < input + 1) {
    SetError(platform::FormatC("IsInputExcite: Init error nInput < %d in file {%s}", input + 1,
                               TFileName.c_str()));
    return 0;
  }
  if (pdTsignal.empty()) {
    SetError(InFile("IsInputExcite: Init error pdTsignal == NULL in file {%s}"));
    return 0;
  }
  // An input is excited when any of its Up samples is not zero.
  for (int p = 0; p < nPoint; ++p)
    if (std::fabs(Sample(p, input, kUp)) > kZeroSample) return 1;
  return 0;
}

void CKorSMatrix::SetnLineInSMatrix() {
  if (errorFlag) return;
  if (sRow.empty())
    return SetError(InFile("SetnLineInSMatrix: Init error S-matrix pointer is NULL in file {%s}"));
  if (nPoint < 1) return SetError(InFile("SetnLineInSMatrix: Init error nPoint < 1 in file {%s}"));
  if (nInput < 1) return SetError(InFile("SetnLineInSMatrix: Init error nInput < 1 in file {%s}"));
  if (pdTsignal.empty())
    return SetError(InFile("SetnLineInSMatrix: Init error pdTsignal == NULL in file {%s}"));
  if (pdTime.empty())
    return SetError(InFile("SetnLineInSMatrix: Init error pdTime == NULL in file {%s}"));
  nLineInSMatrix = -1;
  for (int input = 0; input < nInput; ++input) {
    if (!IsInputExcite(input)) {
      // A false result may also come from an error, which ends the search.
      if (errorFlag) return;
      continue;
    }
    // A second excited input is an error, so exactly one column is computed.
    if (nLineInSMatrix >= 0) return SetError(InFile("Not one is exited of inputs in file {%s}"));
    nLineInSMatrix = input;
  }
  // No input with a nonzero Up sample is an error as well.
  if (nLineInSMatrix < 0) SetError(InFile("There are no exited inputs in file {%s}"));
}

void CKorSMatrix::Normalise() {
  if (errorFlag) return;
  std::complex<double> incident;
  if (nPoint < 2 || !AverageAmplitude(nLineInSMatrix, kUp, incident) ||
      !(std::norm(incident) > 1e-24)) {
    return SetError(
        platform::FormatC("No incident wave (Up) of the excited input %d in the window Tmin=%lg; "
                          "Tmax=%lg in file {%s}",
                          nLineInSMatrix + 1, Tmin, Tmax, TFileName.c_str()));
  }
  // An incident wave of amplitude 1 leaves the averages as they are.
  if (std::norm(incident - 1.0) >= 1e-6)
    for (std::complex<double>& s : sRow) s /= incident;
}

void CKorSMatrix::NoteZeroPairs() {
  if (errorFlag) return;
  int largest = 0;
  int largestInput = 0;
  int inputsWithPairs = 0;
  for (int input = 0; input < nInput; ++input) {
    int pairs = 0;
    for (int p = 1; p < nPoint; ++p) {
      // Uo zero pairs are counted at every input, and Up zero pairs only at the excited input.
      for (int wave : {kUo, kUp}) {
        if (wave == kUp && input != nLineInSMatrix) continue;
        if (std::fabs(Sample(p - 1, input, wave)) < kZeroSample &&
            std::fabs(Sample(p, input, wave)) < kZeroSample)
          ++pairs;
      }
    }
    if (pairs > 0) ++inputsWithPairs;
    if (pairs > largest) {
      largest = pairs;
      largestInput = input;
    }
  }
  // With no zero pair anywhere the note is left as it is; otherwise the next line replaces any
  // earlier note.
  if (largest == 0) return;
  noteText = platform::FormatC(
      "the SMATRIX window Tmin=%lg; Tmax=%lg of file {%s} contains pairs of zero samples (the wave "
      "has not come "
      "yet): %d of %d pairs at input %d (inputs with such pairs: %d). They enter the average as 0 "
      "and decrease "
      "|S|; if this is not meant, move Tmin of SMATRIX to the steady state",
      Tmin, Tmax, TFileName.c_str(), largest, nPoint - 1, largestInput + 1, inputsWithPairs);
}

void CKorSMatrix::CheckFinite() {
  if (errorFlag) return;
  for (int input = 0; input < nInput; ++input) {
    // The first entry that is NaN or infinite sets the error, naming its input 1-based.
    const std::complex<double> s = sRow[static_cast<size_t>(input)];
    if (!std::isfinite(s.real()) || !std::isfinite(s.imag())) {
      return SetError(
          platform::FormatC("S of input %d is not a number (NaN or Inf: the field of the "
                            "calculation diverged) in file {%s}",
                            input + 1, TFileName.c_str()));
    }
  }
}

}  // namespace kor
