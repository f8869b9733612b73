// Loading an emitter file (.DAT). The order of the checks and their texts are
// part of the behaviour: the first failure ends the load.

#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_constants.h"
#include "graph_viewer/pattern_text_lines.h"
#include "platform/c_locale.h"
#include "platform/system_reason.h"

namespace kor {

using namespace pattern;

namespace {

// One emitter line in file units; false when neither form matches.
struct EmitterValues {
  double x = 0, y = 0, amplitude = 0, faza = 0, fiMin = -180, fiMax = 180;
  std::string element;
};

bool ParseEmitterLine(const std::string& line, EmitterValues& out) {
  int number = 0;
  char element[kLineBuffer] = {};
  out = EmitterValues{};
  if (platform::SscanfC(
          line.c_str(),
          "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree; FiMin = %lg degree; "
          "FiMax = %lg degree; %999s",
          &number, &out.x, &out.y, &out.amplitude, &out.faza, &out.fiMin, &out.fiMax,
          element) == 8) {
    out.element = element;
    return true;
  }
  // The short form: whole circle, no element factor.
  out = EmitterValues{};
  int end = 0;
  return platform::SscanfC(line.c_str(),
                           "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree;%n",
                           &number, &out.x, &out.y, &out.amplitude, &out.faza, &end) == 5 &&
         end != 0;
}

bool AllFinite(const EmitterValues& v) {
  for (double value : {v.x, v.y, v.amplitude, v.faza, v.fiMin, v.fiMax})
    if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

void c2DArray::OpenInput(const std::string& inputPath) {
  if (IsFrozenLarge()) return;
  Reset();
  if (inputPath.size() > static_cast<size_t>(kNameLimit)) {
    SetError(platform::FormatC("Input file name is too long (%d characters)",
                               static_cast<int>(inputPath.size())));
    return;
  }
  inputName_ = inputPath;
  cacheName_ = platform::FormatC("%s_Temp%d", inputPath.c_str(), sectorFlag_);
  ReadEmitterFile();
}

void c2DArray::ReadEmitterFile() {
  if (errorFlag_) return;
  if (inputName_.empty()) {
    SetError("Input File name is NULL");
    return;
  }
  const char* name = inputName_.c_str();
  bool notRegular = false;
  InputFile file = OpenForReading(inputName_, &notRegular);
  if (!file) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    SetError(platform::FormatC("Error when open input data file %s: %s", name, reason.c_str()));
    return;
  }
  // Taken before the first byte is read: a cache is tied to these bytes.
  readSource_ = CacheSource::OfDescriptor(fileno(file.get()));
  std::string line;
  double frequencyGHz = 0.0;
  // Editors may start a text with the UTF-8 byte-order mark: not part of
  // the frequency line.
  const bool firstRead = ReadLinePiece(file.get(), line);
  if (firstRead && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  // A frequency that is not finite would only give a pattern of NaN.
  if (!firstRead || platform::SscanfC(line.c_str(), "Frequence = %lg Ghz;", &frequencyGHz) != 1 ||
      !std::isfinite(frequencyGHz * 1e9)) {
    SetError(platform::FormatC("Error when read Frequence from input data file %s", name));
    return;
  }
  frequencyHz_ = frequencyGHz * 1e9;
  long long count = 0;
  if (!ReadLinePiece(file.get(), line) ||
      platform::SscanfC(line.c_str(), "N = %lld;", &count) != 1) {
    SetError(platform::FormatC("Error when read Number of emitter from input data file %s", name));
    return;
  }
  if (count > kLargeArrayThreshold) {
    if (frozen_) return;
    gridCount_ = kLargeArrayGridCount;
    if (!AllocAngleArrays()) return;
    for (int i = 0; i < gridCount_; ++i)
      angles_[i] = kTwoPi / (kLargeArrayGridCount - 1) * i - kPiTruncated;
  }
  if (!ReadLinePiece(file.get(), line)) {
    SetError(platform::FormatC("Error when read Number of emitter from input data file %s", name));
    return;
  }
  if (line.empty()) {
    SetError(platform::FormatC(
        "Error when read Expression for Directional pattern of one emitter from input data file %s",
        name));
    return;
  }
  arrayExpression_ = line;
  if (count < 1) {
    SetError(platform::FormatC(
        "Error when read Number of emitter = %lld < 1 from input data file %s", count, name));
    return;
  }
  // At most one emitter per 32 bytes (plus one): the file's size bounds the
  // allocation. Taken from the open file, so it cannot be skipped.
  struct stat info {};
  if (fstat(fileno(file.get()), &info) == 0 &&
      static_cast<double>(count) > static_cast<double>(info.st_size) * 0.03125 + 1) {
    SetError(platform::FormatC(
        "Number of emitter N = %lld does not match the size of input data file %s", count, name));
    return;
  }
  if (!AllocEmitters(count)) return;
  if (!ReadEmitterLines(file.get())) return;
  // Rewritten in place while it was read: the lines may mix two files.
  if (CacheSource::OfDescriptor(fileno(file.get())) != readSource_) readSource_.reset();
}

bool c2DArray::ReadEmitterLines(std::FILE* file) {
  const char* name = inputName_.c_str();
  std::string line;
  for (size_t i = 0; i < emitters_.size(); ++i) {
    EmitterValues values;
    if (!ReadLinePiece(file, line) || !ParseEmitterLine(line, values)) {
      SetError(platform::FormatC("Error when read emitter N %zu from input data file %s", i, name));
      return false;
    }
    if (!AllFinite(values)) {
      SetError(platform::FormatC(
          "Emitter N %zu in input data file %s: value is not a finite number", i + 1, name));
      return false;
    }
    if (sectorFlag_ == 0) {
      values.fiMin = -180;
      values.fiMax = 180;
    }
    cIzl& emitter = emitters_[i];
    emitter.SetX(values.x / 1000);
    emitter.SetY(values.y / 1000);
    emitter.SetAmplitude(values.amplitude);
    emitter.SetPhase(values.faza * kPiTruncated / 180);
    emitter.SetFiMin(values.fiMin * kPiTruncated / 180);
    emitter.SetFiMax(values.fiMax * kPiTruncated / 180);
    emitter.SetElementExpression(values.element);
  }
  return true;
}

}  // namespace kor
