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

// A line of a required-pattern file counts when it starts with two numbers:
// angle in degrees, required amplitude.
bool ParseRequiredLine(const std::string& line, double& degrees, double& amplitude) {
  return platform::SscanfC(line.c_str(), "%lg%lg", &degrees, &amplitude) == 2;
}

}  // namespace

void c2DArray::MakeDeviation(const std::string& source, const std::string& destination,
                             double xRangeMm, double yRangeMm, double amplitudePercent,
                             double phaseDegrees, RandomSequence& random) {
  if (errorFlag_) return;
  OpenInput(source);
  if (errorFlag_) return;
  for (cIzl& emitter : emitters_) {
    const double amplitude = emitter.GetAmplitude();
    emitter.SetAmplitude(RandomDeviation(amplitude, amplitude * amplitudePercent / 100, random));
    emitter.SetPhase(
        RandomDeviation(emitter.GetPhase(), phaseDegrees * kPiTruncated / 180, random));
    emitter.SetX(RandomDeviation(emitter.GetX(), xRangeMm / 1000, random));
    emitter.SetY(RandomDeviation(emitter.GetY(), yRangeMm / 1000, random));
  }
  WriteEmitterFile(destination);
}

void c2DArray::WriteEmitterFile(const std::string& path) {
  platform::AtomicFileWriter writer;
  if (errorFlag_ || !OpenOutputFile(writer, path)) return;
  if (std::string error = WriteEmitterSection(writer.file(), path.c_str()); !error.empty()) {
    writer.Abort();
    SetError(error);
    return;
  }
  if (!writer.Commit())
    SetError(platform::FormatC("Error when write emitter N %d to output data file %s",
                               static_cast<int>(emitters_.size()), path.c_str()));
}

void c2DArray::ReadRequiredPattern(const std::string& path, int emitterCount) {
  if (errorFlag_) return;
  if (path.empty()) {
    SetError(platform::FormatC("Error: File name for required directional pattern is bad {%s}",
                               path.c_str()));
    return;
  }
  const char* name = path.c_str();
  InputFile file = OpenForReading(path);
  if (!file) {
    SetError(platform::FormatC("Error when open optimization file %s", name));
    return;
  }
  std::string line;
  double degrees = 0, amplitude = 0;
  long long counted = 0;
  while (ReadLinePiece(file.get(), line)) {
    if (ParseRequiredLine(line, degrees, amplitude)) ++counted;
  }
  if (counted < 2 || counted > INT32_MAX) {
    SetError(platform::FormatC("Error in optimization file %s. Number Angles points  = %lld < 2",
                               name, counted));
    return;
  }
  Reset();
  FreeAngleArrays();
  gridCount_ = static_cast<int>(counted);
  if (!AllocAngleArrays() || !AllocEmitters(emitterCount)) return;
  std::rewind(file.get());
  for (int i = 0; i < gridCount_;) {
    if (!ReadLinePiece(file.get(), line)) {
      SetError(platform::FormatC("Error when read optimization file %s", name));
      return;
    }
    if (!ParseRequiredLine(line, degrees, amplitude)) continue;
    angles_[i] = degrees * kPiTruncated / 180;
    required_[i] = amplitude;
    ++i;
  }
}

void c2DArray::WriteDeviationFile(const std::string& path) {
  if (errorFlag_) return;
  ComputePattern();
  if (errorFlag_) return;
  if (!HasGrid() || required_.size() != amplitudes_.size()) {
    SetError("Output File name is NULL");
    return;
  }
  const char* name = path.c_str();
  platform::AtomicFileWriter writer;
  if (!OpenOutputFile(writer, path)) return;
  if (!PutText(writer.file(),
               "!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern\r\n")) {
    writer.Abort();
    SetError(platform::FormatC("Error when write emitter N 0 to output data file %s", name));
    return;
  }
  for (int i = 0; i < gridCount_; ++i) {
    if (!PutText(writer.file(),
                 platform::FormatC("%lg\t%lg\t%lg\r\n", angles_[i] / kPiTruncated * 180,
                                   required_[i], amplitudes_[i]))) {
      writer.Abort();
      SetError(
          platform::FormatC("Error when write emitter N %d to output data file %s", i + 1, name));
      return;
    }
  }
  if (!writer.Commit())
    SetError(platform::FormatC("Error when write emitter N %d to output data file %s", gridCount_,
                               name));
}

void c2DArray::GetEmitter(int index, double& xMm, double& yMm, double& amplitude,
                          double& phaseDegrees) {
  if (errorFlag_) return;
  if (!EmitterIndexValid(index)) {
    SetError(platform::FormatC("Error when get emitter %d", index));
    return;
  }
  const cIzl& emitter = emitters_[index];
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
  target.SetFiMin(source.GetFiMin());
  target.SetFiMax(source.GetFiMax());
  target.SetElementExpression(source.GetElementExpression());
}

}  // namespace kor
