// The cache of the grid pass ("<input>_Temp<sector>"): one row per grid
// angle. Arrays of 400 and more emitters keep it, with the signature of the
// emitter file in "<cache>.chk", so that reopening an unchanged file skips
// the grid pass.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_cache_signature.h"
#include "graph_viewer/pattern_constants.h"
#include "graph_viewer/pattern_text_lines.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/file_time.h"
#include "platform/program_file_removal.h"

namespace kor {

using namespace pattern;

namespace {

std::string CheckFileName(const std::string& cacheName) {
  return cacheName + ".chk";
}

// Two angles in degrees are the same grid point when they print alike.
bool SameGridAngle(double degreesA, double degreesB) {
  return platform::FormatC("%lg", degreesA) == platform::FormatC("%lg", degreesB);
}

}  // namespace

void c2DArray::RemoveLeftoverTemporaries() const {
  // A program killed while writing one of them left its temporary file.
  if (!resultName_.empty()) platform::RemoveStaleTemporaries(resultName_);
  if (cacheName_.empty()) return;
  platform::RemoveStaleTemporaries(cacheName_);
  platform::RemoveStaleTemporaries(CheckFileName(cacheName_));
}

void c2DArray::WriteCache() {
  if (errorFlag_ || IsFrozenLarge()) return;
  if (cacheName_.empty()) {  // an array built without an input file
    frozen_ = 1;
    return;
  }
  // Only a file or a link goes: a FIFO, socket, device or folder at the
  // name stays, and the check file's own write is then refused.
  platform::RemoveProgramFile(CheckFileName(cacheName_), platform::files::kPatternCacheCheck);
  platform::AtomicFileWriter writer;
  // Written at its own name beside the input: a link there is replaced,
  // anything else but a file is left alone (the cache only saves time).
  if (!writer.Open(cacheName_, platform::files::kPatternCache)) {
    frozen_ = 1;
    return;
  }
  // A cache that cannot be written only costs time: the pattern stays and
  // the failure is told like the result file's.
  const auto rowFailed = [&](int row) {
    const int reason = errno;
    writer.Abort();
    NoteWriteFailure(platform::FormatC("Error when write emitter N %d to output data file %s", row,
                                       cacheName_.c_str()),
                     writer, reason);
  };
  for (int i = 0; i < gridCount_; ++i) {
    if (!PutText(writer.file(),
                 platform::FormatC("%lg\t%lg\t%lg\t%lg\r\n", angles_[i] / kPiTruncated * 180,
                                   amplitudes_[i] * normalisation_, amplitudes_[i],
                                   phases_[i] * 180 / kPiTruncated)))
      return rowFailed(i + 1);
  }
  const bool kept = emitters_.size() >= static_cast<size_t>(kLargeArrayThreshold);
  // A kept cache holds the pattern of the bytes that were read: when the
  // name holds another file by now (or the file changed while read), it
  // would be taken for that file's at the next load.
  if (kept && (!readSource_ || CacheSource::OfName(inputName_) != readSource_)) {
    writer.Abort();
    frozen_ = 1;
    return;
  }
  if (!writer.Commit()) return rowFailed(gridCount_);
  writtenCache_.Claim(cacheName_, platform::files::kPatternCache);
  // Without a check file the cache is only unused next time.
  if (kept)
    platform::WriteFileAtomically(
        CheckFileName(cacheName_),
        CacheSignature(*readSource_, static_cast<int>(emitters_.size()), frequencyHz_) + "\r\n",
        platform::files::kPatternCacheCheck);
  frozen_ = 1;
}

bool c2DArray::IsCacheValid() {
  if (emitters_.size() < static_cast<size_t>(kLargeArrayThreshold) || inputName_.empty())
    return false;
  bool notRegular = false;
  if (InputFile input = OpenForReading(inputName_, &notRegular); !input) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    SetError(platform::FormatC("Error when open input data file %s: %s", inputName_.c_str(),
                               reason.c_str()));
    return false;
  }
  if (InputFile cache = OpenForReading(cacheName_); !cache) return false;
  // The file as it was read, not as the name holds it now.
  if (!readSource_) return false;
  if (readSource_->identity.WriteTimeNs() > platform::GetFileWriteTime(cacheName_)) return false;
  const std::string signature =
      CacheSignature(*readSource_, static_cast<int>(emitters_.size()), frequencyHz_);
  InputFile check = OpenForReading(CheckFileName(cacheName_));
  std::string line;
  if (!check || !ReadLinePiece(check.get(), line)) return false;
  return line.substr(0, line.find_first_of("\r\n")) == signature;
}

// Reads into new arrays: a cache that fails leaves the requested grid as it
// was. A cache of another grid (row count, first or last angle) is not used,
// so the grid always follows the requested range.
c2DArray::CacheRead c2DArray::ReadCache() {
  InputFile cache = OpenForReading(cacheName_);
  if (!cache) {
    SetError(platform::FormatC("Error when read emitter N %d from temporary data file %s", 1,
                               cacheName_.c_str()));
    return CacheRead::kCorrupt;
  }
  const size_t count = static_cast<size_t>(gridCount_);
  std::vector<double> angles(count), amplitudes(count), phases(count);
  std::string line;
  for (int i = 0; i < gridCount_; ++i) {
    progress_.store(i, std::memory_order_relaxed);
    double degrees = 0, raw = 0, normalised = 0, phaseDegrees = 0;
    if (!ReadLinePiece(cache.get(), line) ||
        platform::SscanfC(line.c_str(), "%lg\t%lg\t%lg\t%lg", &degrees, &raw, &normalised,
                          &phaseDegrees) != 4 ||
        !std::isfinite(degrees) || !std::isfinite(raw) || !std::isfinite(phaseDegrees)) {
      // A row no computation gives is read like a broken one: recomputed.
      SetError(platform::FormatC("Error when read emitter N %d from temporary data file %s", i + 1,
                                 cacheName_.c_str()));
      return CacheRead::kCorrupt;
    }
    if ((i == 0 || i == gridCount_ - 1) && !SameGridAngle(degrees, angles_[i] / kPiTruncated * 180))
      return CacheRead::kOtherGrid;
    angles[i] = degrees * kPiTruncated / 180;
    amplitudes[i] = raw;
    phases[i] = phaseDegrees * kPiTruncated / 180;
  }
  while (ReadLinePiece(cache.get(), line)) {
    if (!WithoutLineEnd(line).empty()) return CacheRead::kOtherGrid;
  }
  // A pattern that is zero everywhere is no pattern of this array (its
  // normalisation would fail at every start): recomputed like a broken row.
  if (amplitudes.empty() ||
      !(*std::max_element(amplitudes.begin(), amplitudes.end()) > kSmallestNormalDouble)) {
    SetError(platform::FormatC("Error when read emitter N %d from temporary data file %s", 1,
                               cacheName_.c_str()));
    return CacheRead::kCorrupt;
  }
  angles_ = std::move(angles);
  amplitudes_ = std::move(amplitudes);
  phases_ = std::move(phases);
  return CacheRead::kRead;
}

}  // namespace kor
