#pragma once
// The directional-pattern emitter file (.DAT): the frequency-domain field on
// the pattern contour replaced by three elementary emitters per contour point
// ("1.", "cos(f)", "sin(f)"), which the pattern viewer sums into the far
// field. Text lines ending in CR LF, C-locale numbers:
//   "Frequence = %lg Ghz;"  "N = %d;"  "1."
//   N lines "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree;
//            FiMin = %lg degree; FiMax = %lg degree; %s"
// Points go side by side (left, right, bottom, top), each side in rising
// coordinate. The file is written to a temporary file and renamed over the
// target when complete, so a failure keeps the previous file.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/fields/pattern_contour.h"
#include "platform/atomic_file.h"

namespace kor {

// Where the emitters take the field from.
class PatternFieldSource {
 public:
  virtual ~PatternFieldSource() = default;
  // Amplitude and phase (radians) of the node nearest to (x, y) in metres.
  // False when the field cannot be read; the source's owner holds the error.
  virtual bool FieldAt(double x, double y, double& amplitude, double& phaseRadians) = 0;
};

// The three emitters of one contour point: amplitude and phase (radians).
struct EmitterFields {
  double uniformAmplitude = 0.0;  // "1."
  double uniformPhase = 0.0;      // p1
  double cosAmplitude = 0.0;      // "cos(f)"
  double cosPhase = 0.0;          // p3
  double sinAmplitude = 0.0;      // "sin(f)"
  double sinPhase = 0.0;          // p2
};

// Emitter fields of a point on the left or right side (derivative along x)
// and on the bottom or top side (derivative along y), before muting and sign
// change. False when the source fails.
bool EmitterFieldsX(PatternFieldSource& source, double x, double y, double delta,
                    double frequencyHz, EmitterFields& out);
bool EmitterFieldsY(PatternFieldSource& source, double x, double y, double delta,
                    double frequencyHz, EmitterFields& out);

// Emitter counts along X and Y: int((X2 − X1)/delta), int((Y2 − Y1)/delta).
int64_t CountEmittersX(const PatternContour& contour, double delta);
int64_t CountEmittersY(const PatternContour& contour, double delta);

// Normalisation factor of the amplitudes:
// K = √(delta/3 · 0.999996 / 0.9361811) · (f·delta/c) / √(f/c).
double EmitterNormalisation(double delta, double frequencyHz);

// One pattern file. Use: Begin, WriteSides, Commit; the destructor drops an
// unfinished file and leaves the target as it was.
class DirectionalPatternWriter {
 public:
  // Creates the temporary file and writes the three header lines. False with
  // error set: empty path, the file cannot be created, or fewer than one
  // emitter along X or Y.
  bool Begin(const std::string& path, double frequencyHz, double delta,
             const PatternContour& contour, CKorLibError& error);
  // Appends the emitters of the left, right, bottom and top sides. False
  // with error set on a write failure, or when the source fails (its error
  // is then the caller's to copy).
  bool WriteSides(PatternFieldSource& source, CKorLibError& error);
  // Renames the finished file over the target. False with error set.
  bool Commit(CKorLibError& error);
  // Emitter lines written so far.
  int64_t emitterCount() const { return emitterCount_; }

 private:
  enum class Side { kLeft, kRight, kBottom, kTop };
  bool WriteSide(Side side, PatternFieldSource& source, CKorLibError& error);
  bool WriteEmitters(double x, double y, const EmitterFields& fields, double fiMin, double fiMax,
                     CKorLibError& error);

  platform::AtomicFileWriter file_;
  std::string path_;
  double frequencyHz_ = 0.0;
  double delta_ = 0.0;
  double normalisation_ = 0.0;
  PatternContour contour_;
  int64_t countX_ = 0;
  int64_t countY_ = 0;
  int64_t emitterCount_ = 0;
};

// Decimals P (0 to 5) of "%.*lf" at which the frequencies in MHz all print
// differently; 6 when none does.
int PatternFrequencyDecimals(const std::vector<double>& frequenciesHz);
// The pattern file name cut before its last '.', unless that '.' is its
// first character.
std::string PatternFileBase(const std::string& patternFileName);
// "%s_%.*lfMHz.DAT" with the base, P and the frequency in MHz.
std::string PatternFileNameForFrequency(const std::string& base, int decimals, double frequencyHz);

}  // namespace kor
