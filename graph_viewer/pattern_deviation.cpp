// Operations of the deviation tools: perturbed copies of an emitter file and
// the pattern at the angles of a required pattern.

#include <cmath>
#include <cstdio>

#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_constants.h"
#include "graph_viewer/pattern_text_lines.h"
#include "graph_viewer/random_sequence.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"

namespace kor {

using namespace pattern;

namespace {

enum class RequiredLine { kOther, kCounting, kNotFinite };

// A line of a required-pattern file counts when it starts with two numbers:
// angle in degrees, required amplitude. "nan" and "inf" parse as numbers
// but would poison the deviation file, so they are refused.
RequiredLine ParseRequiredLine(const std::string& line, double& degrees, double& amplitude) {
  // Whitespace separates the numbers: "10 0.5" counts, while a header such as "!Degree ..." scans
  // nothing and is kOther.
  if (platform::SscanfC(line.c_str(), "%lg%lg", &degrees, &amplitude) != 2)
    return RequiredLine::kOther;
  return std::isfinite(degrees) && std::isfinite(amplitude) ? RequiredLine::kCounting
                                                            : RequiredLine::kNotFinite;
}

// Counts the lines of a file read in pieces: a piece that ends its line
// moves to the next.
class LineCounter {
 public:
  int Current() const { return line_; }
  void After(const std::string& piece) {
    // A line longer than the read limit comes in pieces without a newline, so only its last piece
    // advances the count.
    if (!piece.empty() && piece.back() == '\n') ++line_;
  }

 private:
  int line_ = 1;
};

// From the start of the file, past a UTF-8 byte-order mark that an editor
// put there: it is no part of the first row.
void StartPastByteOrderMark(std::FILE* file) {
  std::rewind(file);
  unsigned char mark[3] = {};
  // A file shorter than three bytes, or one that starts otherwise, is rewound to its first byte.
  if (std::fread(mark, 1, 3, file) == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
    return;
  std::rewind(file);
}

std::string NotFiniteMessage(int line, const char* name) {
  return platform::FormatC("Line %d of optimization file %s: value is not a finite number", line,
                           name);
}

}  // namespace

void c2DArray::MakeDeviation(const std::string& source, const std::string& destination,
                             double xRangeMm, double yRangeMm, double amplitudePercent,
                             double phaseDegrees, RandomSequence& random) {
  if (errorFlag_) return;
  // OpenInput resets the object and reads source; if it fails, this returns before any emitter
  // changes.
  OpenInput(source);
  if (errorFlag_) return;
  for (cIzl& emitter : emitters_) {
    const double amplitude = emitter.GetAmplitude();
    // The amplitude's range is a share of its own value: amplitude 2 and 10 % give 0.2. The draws
    // are taken in the order amplitude, phase, X, Y, so changing this order changes which draw
    // each value gets.
    emitter.SetAmplitude(RandomDeviation(amplitude, amplitude * amplitudePercent / 100, random));
    emitter.SetPhase(
        RandomDeviation(emitter.GetPhase(), phaseDegrees * kPiTruncated / 180, random));
    // Millimetres to the metres the emitters hold.
    emitter.SetX(RandomDeviation(emitter.GetX(), xRangeMm / 1000, random));
    emitter.SetY(RandomDeviation(emitter.GetY(), yRangeMm / 1000, random));
  }
  WriteEmitterFile(destination);
}

void c2DArray::WriteEmitterFile(const std::string& path) {
  platform::AtomicFileWriter writer;
  if (errorFlag_ || !OpenOutputFile(writer, path)) return;
  // A failed section aborts the writer, so nothing is committed at path.
  if (std::string error = WriteEmitterSection(writer.file(), path.c_str()); !error.empty()) {
    writer.Abort();
    SetError(error);
    return;
  }
  // The emitter count stands as the row number when the commit fails.
  if (!writer.Commit())
    SetError(platform::FormatC("Error when write emitter N %d to output data file %s: %s",
                               static_cast<int>(emitters_.size()), path.c_str(),
                               WriteFailureReason(writer).c_str()));
}

void c2DArray::ReadRequiredPattern(const std::string& path, int emitterCount) {
  if (errorFlag_) return;
  if (path.empty()) {
    SetError(platform::FormatC("Error: File name for required directional pattern is bad {%s}",
                               path.c_str()));
    return;
  }
  const char* name = path.c_str();
  bool notRegular = false;
  InputFile file = OpenForReading(path, &notRegular);
  if (!file) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    SetError(platform::FormatC("Error when open optimization file %s: %s", name, reason.c_str()));
    return;
  }
  std::string line;
  double degrees = 0, amplitude = 0;
  // The first pass only counts the rows and checks that each is finite; nothing in the object
  // changes until the count is known to lie between 2 and INT32_MAX.
  long long counted = 0;
  StartPastByteOrderMark(file.get());
  // lines.After runs after each piece, so Current names the line that the piece belongs to in the
  // error text.
  for (LineCounter lines; ReadLinePiece(file.get(), line); lines.After(line)) {
    const RequiredLine kind = ParseRequiredLine(line, degrees, amplitude);
    if (kind == RequiredLine::kNotFinite) {
      SetError(NotFiniteMessage(lines.Current(), name));
      return;
    }
    if (kind == RequiredLine::kCounting) ++counted;
  }
  // counted is a long long, so a huge file cannot overflow before this check, and the limit makes
  // the cast to int exact.
  if (counted < 2 || counted > INT32_MAX) {
    SetError(platform::FormatC("Error in optimization file %s. Number Angles points  = %lld < 2",
                               name, counted));
    return;
  }
  // Reset drops the loaded emitters and names, and the old grid is freed before gridCount_
  // changes, so no array is left at the old size.
  Reset();
  FreeAngleArrays();
  gridCount_ = static_cast<int>(counted);
  // AllocAngleArrays zeroes the four arrays, and AllocEmitters needs an emitterCount of at least
  // 1; either failure leaves the error set.
  if (!AllocAngleArrays() || !AllocEmitters(emitterCount)) return;
  // The first pass read to the end, so the file is read again from its start.
  StartPastByteOrderMark(file.get());
  LineCounter lines;
  // i advances only on counting rows, while continue still runs lines.After. A file that is
  // shorter now than when counted ends in the read error; a longer one has its extra rows ignored.
  for (int i = 0; i < gridCount_; lines.After(line)) {
    if (!ReadLinePiece(file.get(), line)) {
      SetError(platform::FormatC("Error when read optimization file %s", name));
      return;
    }
    // The file may have changed since it was counted.
    const RequiredLine kind = ParseRequiredLine(line, degrees, amplitude);
    if (kind == RequiredLine::kNotFinite) {
      SetError(NotFiniteMessage(lines.Current(), name));
      return;
    }
    if (kind == RequiredLine::kOther) continue;
    // Degrees to radians with kPiTruncated, as with every stored angle.
    angles_[i] = degrees * kPiTruncated / 180;
    required_[i] = amplitude;
    ++i;
  }
}

void c2DArray::WriteDeviationFile(const std::string& path) {
  if (errorFlag_) return;
  // ComputePattern runs over the required angles, since ReadRequiredPattern made them the grid.
  ComputePattern();
  if (errorFlag_) return;
  // A grid whose required and computed arrays differ in length is refused.
  if (!HasGrid() || required_.size() != amplitudes_.size()) {
    SetError("Output File name is NULL");
    return;
  }
  const char* name = path.c_str();
  platform::AtomicFileWriter writer;
  if (!OpenOutputFile(writer, path)) return;
  // The header row begins with '!', which ParseRequiredLine scans as kOther, so this file can be
  // read back as a required pattern.
  if (!PutText(writer.file(),
               "!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern\r\n")) {
    const std::string reason = WriteFailureReason(writer);
    writer.Abort();
    SetError(platform::FormatC("Error when write emitter N 0 to output data file %s: %s", name,
                               reason.c_str()));
    return;
  }
  for (int i = 0; i < gridCount_; ++i) {
    if (!PutText(writer.file(),
                 platform::FormatC("%lg\t%lg\t%lg\r\n", angles_[i] / kPiTruncated * 180,
                                   required_[i], amplitudes_[i]))) {
      const std::string reason = WriteFailureReason(writer);
      writer.Abort();
      SetError(platform::FormatC("Error when write emitter N %d to output data file %s: %s", i + 1,
                                 name, reason.c_str()));
      return;
    }
  }
  if (!writer.Commit())
    SetError(platform::FormatC("Error when write emitter N %d to output data file %s: %s",
                               gridCount_, name, WriteFailureReason(writer).c_str()));
}

void c2DArray::GetEmitter(int index, double& xMm, double& yMm, double& amplitude,
                          double& phaseDegrees) {
  if (errorFlag_) return;
  if (!EmitterIndexValid(index)) {
    SetError(platform::FormatC("Error when get emitter %d", index));
    return;
  }
  const cIzl& emitter = emitters_[index];
  // Emitters hold metres and radians: 0.0125 m is given as 12.5 mm.
  xMm = emitter.GetX() * 1000;
  yMm = emitter.GetY() * 1000;
  amplitude = emitter.GetAmplitude();
  phaseDegrees = emitter.GetPhase() * 180 / kPiTruncated;
}

void c2DArray::SetEmitter(int index, double xMm, double yMm, double amplitude,
                          double phaseDegrees) {
  if (errorFlag_) return;
  if (!EmitterIndexValid(index)) {
    SetError(platform::FormatC("Error when set emitter %d", index));
    return;
  }
  cIzl& emitter = emitters_[index];
  emitter.SetX(xMm / 1000);
  emitter.SetY(yMm / 1000);
  emitter.SetAmplitude(amplitude);
  emitter.SetPhase(phaseDegrees * kPiTruncated / 180);
}

void c2DArray::CopyEmitterShape(const c2DArray& other, int index) {
  if (errorFlag_) return;
  if (!EmitterIndexValid(index) || !other.EmitterIndexValid(index)) {
    SetError(platform::FormatC("Error when copy emitter %d", index));
    return;
  }
  const cIzl& source = other.emitters_[index];
  cIzl& target = emitters_[index];
  // Only the sector limits and the element expression are copied; position, amplitude and phase
  // stay as they are.
  target.SetFiMin(source.GetFiMin());
  target.SetFiMax(source.GetFiMax());
  target.SetElementExpression(source.GetElementExpression());
}

}  // namespace kor
