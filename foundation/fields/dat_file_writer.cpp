/*
 * Writes the directional-pattern emitter file for one frequency. Begin checks its inputs, opens
 * file_, derives the per-axis counts and the amplitude factor from the contour and delta, and
 * writes the header. WriteSides then walks the four contour sides in steps of delta. At each point
 * it samples six field values, turns them into a uniform emitter and a derivative emitter, mutes
 * incoming ones and appends three lines, numbered by the shared running emitterCount_. Commit
 * publishes the file. Any failure aborts file_. Free helpers choose per-frequency file names.
 */
#include "foundation/fields/dat_file_writer.h"

#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdio>
#include <set>

#include "foundation/fields/dat_file_format.h"
#include "foundation/numbers/truncated_pi.h"
#include "platform/c_locale.h"
#include "platform/system_reason.h"

namespace kor {

namespace {

constexpr double kHalfPi = 1.5707963267945;
constexpr double kLightSpeed = 299792458.0;
constexpr const char* kWriteErrorText = "Error when write output data file for directional pattern";

// Amplitude and phase become one complex number so that samples can be added and subtracted.
bool Field(PatternFieldSource& source, double x, double y, std::complex<double>& value) {
  double amplitude = 0.0;
  double phase = 0.0;
  if (!source.FieldAt(x, y, amplitude, phase)) return false;
  value = std::polar(amplitude, phase);
  return true;
}

// Truncates a count towards zero, kept in a range where 6·(nx + ny) fits.
int64_t TruncatedCount(double value) {
  // A NaN count (for example 0/0) becomes 0, which Begin refuses. The clamp keeps the cast defined
  // and 6·(nx + ny) far below the int64_t limit.
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 1.0e15;
  return static_cast<int64_t>(std::fmax(-kLimit, std::fmin(kLimit, value)));
}

}  // namespace

bool EmitterFieldsX(PatternFieldSource& source, double x, double y, double delta,
                    double frequencyHz, EmitterFields& out) {
  // Reset first, so a failed sampling leaves all six fields at zero.
  out = EmitterFields{};
  std::complex<double> below, above, leftBelow, leftAbove, rightAbove, rightBelow;
  // The || chain stops at the first failing sample; later points are not read.
  if (!Field(source, x, y - delta / 2, below) || !Field(source, x, y + delta / 2, above) ||
      !Field(source, x - delta, y - delta / 2, leftBelow) ||
      !Field(source, x - delta, y + delta / 2, leftAbove) ||
      !Field(source, x + delta, y + delta / 2, rightAbove) ||
      !Field(source, x + delta, y - delta / 2, rightBelow))
    return false;
  const std::complex<double> sum = below + above;
  out.uniformAmplitude = std::abs(sum) / 2;
  // The phase of the two-sample sum, from atan2, lies in [-π, π]; a zero sum gives phase 0.
  out.uniformPhase = std::atan2(sum.imag(), sum.real());
  // g = c/(2π·f·delta). At f = 1e9 Hz and delta = 0.01 m, c/f ≈ 0.2998 m, so g ≈ 0.0477/0.01 ≈
  // 4.77.
  const double g = kLightSpeed / (2 * kPiTruncated * frequencyHz) / delta;
  // The column at x - delta minus the column at x + delta, each taken at y ± delta/2.
  const std::complex<double> difference = leftBelow + leftAbove - rightAbove - rightBelow;
  out.cosAmplitude = std::abs(difference) * g / 4;
  out.cosPhase = std::atan2(difference.imag(), difference.real()) + kHalfPi;
  return true;
}

// Like EmitterFieldsX with the axes swapped: it takes rows at y ± delta and fills only the sin
// fields, leaving the cos fields at zero.
bool EmitterFieldsY(PatternFieldSource& source, double x, double y, double delta,
                    double frequencyHz, EmitterFields& out) {
  out = EmitterFields{};
  std::complex<double> before, after, lowBefore, lowAfter, highAfter, highBefore;
  if (!Field(source, x - delta / 2, y, before) || !Field(source, x + delta / 2, y, after) ||
      !Field(source, x - delta / 2, y - delta, lowBefore) ||
      !Field(source, x + delta / 2, y - delta, lowAfter) ||
      !Field(source, x + delta / 2, y + delta, highAfter) ||
      !Field(source, x - delta / 2, y + delta, highBefore))
    return false;
  const std::complex<double> sum = before + after;
  out.uniformAmplitude = std::abs(sum) / 2;
  out.uniformPhase = std::atan2(sum.imag(), sum.real());
  const double g = kLightSpeed / (2 * kPiTruncated * frequencyHz) / delta;
  const std::complex<double> difference = lowBefore + lowAfter - highAfter - highBefore;
  out.sinAmplitude = std::abs(difference) * g / 4;
  out.sinPhase = std::atan2(difference.imag(), difference.real()) + kHalfPi;
  return true;
}

// Truncates toward zero: x1 = 0, x2 = 0.1 and delta = 0.03 give 3.33, so 3 points.
int64_t CountEmittersX(const PatternContour& contour, double delta) {
  return TruncatedCount((contour.x2 - contour.x1) / delta);
}

int64_t CountEmittersY(const PatternContour& contour, double delta) {
  return TruncatedCount((contour.y2 - contour.y1) / delta);
}

// Grows with delta and f: for positive values the last two factors reduce to delta·√(f/c).
double EmitterNormalisation(double delta, double frequencyHz) {
  return std::sqrt(delta / 3 * 0.999996 / 0.9361811) * (frequencyHz * delta / kLightSpeed) /
         std::sqrt(frequencyHz / kLightSpeed);
}

bool DirectionalPatternWriter::Begin(const std::string& path, double frequencyHz, double delta,
                                     const PatternContour& contour, CKorLibError& error) {
  // A prior error stops Begin at once, so calls that share one error object stop after the first
  // failure.
  if (error.IsError()) return false;
  // Reset so that line numbers start again at 1 in every file.
  emitterCount_ = 0;
  if (path.empty()) {
    error.SetError("Output File name is NULL for Directional pattern");
    return false;
  }
  // Refused before delta is used as a divisor in the counts and in g.
  if (delta < kPatternSmallestPositive) {
    error.SetErrorString(platform::FormatC(
        "Isn't correct data for make directional pattern data file: Delta (%lg) < %lg", delta,
        kPatternSmallestPositive));
    return false;
  }
  // errno is read right after the failed open, for the failure text.
  if (!file_.Open(path, platform::files::kEmitterOutput)) {
    error.SetErrorString("Error when open output data file for directional pattern: " +
                         file_.FailureText(errno));
    return false;
  }
  path_ = path;
  frequencyHz_ = frequencyHz;
  delta_ = delta;
  contour_ = contour;
  normalisation_ = EmitterNormalisation(delta, frequencyHz);
  countX_ = CountEmittersX(contour, delta);
  // 6·count < 1 means count ≤ 0: a side shorter than delta, reversed, or NaN.
  if (6 * countX_ < 1) {
    file_.Abort();
    error.SetError(
        "Error when write output data file for directional pattern N of emitters along X axies < "
        "1");
    return false;
  }
  countY_ = CountEmittersY(contour, delta);
  if (6 * countY_ < 1) {
    file_.Abort();
    error.SetError(
        "Error when write output data file for directional pattern N of emitters along Y axies < "
        "1");
    return false;
  }
  std::FILE* f = file_.file();
  // The count line equals the lines WriteSides produces: three per point, with countY_ points on
  // each of left and right and countX_ on each of bottom and top. For nx = 3 and ny = 2 that is
  // 30. The frequency is printed in GHz, so 2.5e9 Hz gives 2.5.
  if (std::fputs(FormatDatFrequencyLine(frequencyHz / 1e9).c_str(), f) < 0 ||
      std::fputs(FormatDatCountLine(6 * (countX_ + countY_)).c_str(), f) < 0 ||
      std::fputs("1.\r\n", f) < 0) {
    file_.Abort();
    error.SetError(kWriteErrorText);
    return false;
  }
  return true;
}

bool DirectionalPatternWriter::WriteSides(PatternFieldSource& source, CKorLibError& error) {
  // The order fixes the line numbering; && skips the remaining sides after the first failure.
  return WriteSide(Side::kLeft, source, error) && WriteSide(Side::kRight, source, error) &&
         WriteSide(Side::kBottom, source, error) && WriteSide(Side::kTop, source, error);
}

bool DirectionalPatternWriter::WriteSide(Side side, PatternFieldSource& source,
                                         CKorLibError& error) {
  // After an abort file_ has no file, so a later call returns false without writing.
  if (error.IsError() || !file_.file()) return false;
  // Left and right run along y with countY_ points and take the x derivative; bottom and top run
  // along x.
  const bool alongY = side == Side::kLeft || side == Side::kRight;
  const int64_t points = alongY ? countY_ : countX_;
  double x = 0.0;
  double y = 0.0;
  double fiMin = 0.0;
  double fiMax = 0.0;
  switch (side) {
    case Side::kLeft:
      // Points start half a step in, at y1 + delta/2, y1 + 3·delta/2 and so on. FiMin and FiMax
      // set the angle range written on each line, here about 90 to 270 degrees.
      x = contour_.x1, y = contour_.y1 + delta_ / 2, fiMin = 90.001, fiMax = 269.999;
      break;
    case Side::kRight:
      x = contour_.x2, y = contour_.y1 + delta_ / 2, fiMin = -90.001, fiMax = 89.999;
      break;
    case Side::kBottom:
      x = contour_.x1 + delta_ / 2, y = contour_.y1, fiMin = 180.001, fiMax = 359.999;
      break;
    case Side::kTop:
      x = contour_.x1 + delta_ / 2, y = contour_.y2, fiMin = 0.001, fiMax = 179.999;
      break;
  }
  for (int64_t k = 0; k < points; ++k) {
    EmitterFields fields;
    bool ok = alongY ? EmitterFieldsX(source, x, y, delta_, frequencyHz_, fields)
                     : EmitterFieldsY(source, x, y, delta_, frequencyHz_, fields);
    // The error object is left untouched, since the source holds the reason.
    if (!ok) {
      file_.Abort();
      return false;
    }
    // An emitter whose derivative points into the contour (the wave comes in
    // through this side) is muted, so only outgoing waves radiate.
    if (alongY) {
      // The cosine of the angle between the derivative and uniform phases. On the left side a
      // difference of 0 gives 1, which is ≥ 0, so both are muted; on the right side it would be
      // kept.
      const double turn = std::cos(fields.cosPhase - fields.uniformPhase);
      if (side == Side::kLeft ? turn >= 0 : turn <= 0)
        fields.uniformAmplitude = fields.cosAmplitude = 0.0;
      // Phases are negated only after the mute test, which needs their unnegated values.
      fields.uniformPhase = -fields.uniformPhase;
      fields.cosPhase = -fields.cosPhase;
    } else {
      const double turn = std::cos(fields.sinPhase - fields.uniformPhase);
      if (side == Side::kBottom ? turn >= 0 : turn <= 0)
        fields.uniformAmplitude = fields.sinAmplitude = 0.0;
      fields.uniformPhase = -fields.uniformPhase;
      fields.sinPhase = -fields.sinPhase;
    }
    // Three lines are written even for a muted point, with zero amplitudes; the unused sin or cos
    // emitter stays at zero.
    if (!WriteEmitters(x, y, fields, fiMin, fiMax, error)) return false;
    if (alongY)
      y += delta_;
    else
      x += delta_;
  }
  return true;
}

bool DirectionalPatternWriter::WriteEmitters(double x, double y, const EmitterFields& fields,
                                             double fiMin, double fiMax, CKorLibError& error) {
  struct Line {
    double amplitude;
    double phase;
    const char* pattern;
  };
  // The fixed order of the three lines matches the pattern names "1.", "cos(f)" and "sin(f)".
  const Line lines[3] = {{fields.uniformAmplitude, fields.uniformPhase, "1."},
                         {fields.cosAmplitude, fields.cosPhase, "cos(f)"},
                         {fields.sinAmplitude, fields.sinPhase, "sin(f)"}};
  for (const Line& line : lines) {
    // Incremented before use, so numbering starts at 1; a line whose write fails is still counted.
    ++emitterCount_;
    // Metres become millimetres, radians become degrees through kPiTruncated, and amplitudes are
    // scaled by normalisation_.
    const DatEmitterLine emitter{emitterCount_,
                                 x * 1000,
                                 y * 1000,
                                 normalisation_ * line.amplitude,
                                 line.phase * 180 / kPiTruncated,
                                 fiMin,
                                 fiMax,
                                 line.pattern};
    if (std::fputs(FormatDatEmitterLine(emitter).c_str(), file_.file()) < 0) {
      file_.Abort();
      error.SetError("Error when add emitter to output data file for directional pattern");
      return false;
    }
  }
  return true;
}

bool DirectionalPatternWriter::Commit(CKorLibError& error) {
  // After any earlier failure, Commit discards the file and leaves the error as it was.
  if (error.IsError() || !file_.file()) {
    file_.Abort();
    return false;
  }
  // errno is cleared so that the failure text reflects only what Commit itself hit.
  errno = 0;
  if (!file_.Commit()) {
    error.SetErrorString(std::string(kWriteErrorText) + ": " +
                         file_.FailureText(platform::FailedWriteErrno(errno)));
    return false;
  }
  return true;
}

int PatternFrequencyDecimals(const std::vector<double>& frequenciesHz) {
  // With 100.2 and 100.3 MHz, 0 decimals prints "100" twice, so the answer is 1. Two equal
  // frequencies never print differently, so they give 6. An empty list gives 0.
  for (int decimals = 0; decimals <= 5; ++decimals) {
    std::set<std::string> printed;
    for (double f : frequenciesHz) printed.insert(platform::FormatC("%.*lf", decimals, f / 1e6));
    if (printed.size() == frequenciesHz.size()) return decimals;
  }
  return 6;
}

std::string PatternFileBase(const std::string& patternFileName) {
  const size_t dot = patternFileName.rfind('.');
  // "name.dat" becomes "name"; ".dat" and a name without a dot stay whole.
  if (dot == std::string::npos || dot == 0) return patternFileName;
  return patternFileName.substr(0, dot);
}

std::string PatternFileNameForFrequency(const std::string& base, int decimals, double frequencyHz) {
  // Base "out", 1 decimal and 100.2e6 Hz give "out_100.2MHz.DAT".
  return platform::FormatC("%s_%.*lfMHz.DAT", base.c_str(), decimals, frequencyHz / 1e6);
}

}  // namespace kor
