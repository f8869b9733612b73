// The result file "<base><sector flag>": the emitter file as read, KND and
// Kip (or the emitted power) and the normalised pattern over the grid; and
// the emitter-file part that written emitter files share with it.

#include <cmath>

#include "foundation/fields/dat_file_format.h"
#include "graph_viewer/emitter_dat_line.h"
#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_constants.h"
#include "graph_viewer/pattern_text_lines.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"

namespace kor {

using namespace pattern;

namespace {

// Why a write failed: the refusal of a name that holds no file, else
// errno's text (a failed flush may leave none).
std::string WriteFailureReason(const platform::AtomicFileWriter& writer, int errorNumber) {
  if (writer.refusal() == platform::AtomicFileWriter::Refusal::kNone && errorNumber == 0)
    return "write failed";
  return writer.FailureText(errorNumber);
}

}  // namespace

std::string c2DArray::WriteEmitterSection(std::FILE* file, const char* name) const {
  const int count = static_cast<int>(emitters_.size());
  if (!PutText(file, FormatDatFrequencyLine(frequencyHz_ / 1e9)))
    return platform::FormatC("Error when write Frequence to output data file %s", name);
  if (!PutText(file, FormatDatCountLine(count)))
    return platform::FormatC("Error when write Number of emitter to output data file %s", name);
  // The expression was read with its line end (or stripped by evaluation):
  // exactly one line end, so the first emitter line stays on its own.
  if (!PutText(file, WithoutLineEnd(arrayExpression_) + "\r\n"))
    return platform::FormatC(
        "Error when write Expression for one element of array of emitter to output data file %s",
        name);
  for (int i = 0; i < count; ++i) {
    if (!PutText(file, FormatDatEmitterLine(EmitterDatLine(emitters_[i], i + 1))))
      return platform::FormatC("Error when write emitter N %d to output data file %s", i + 1, name);
  }
  return std::string();
}

bool c2DArray::OpenOutputFile(platform::AtomicFileWriter& writer, const std::string& path) {
  if (path.empty()) {
    SetError("Output File name is NULL");
    return false;
  }
  if (!writer.Open(path, platform::files::kDeviation)) {
    SetError(platform::FormatC("Error when open output data file %s: %s", path.c_str(),
                               writer.FailureText(errno).c_str()));
    return false;
  }
  return true;
}

void c2DArray::SetOutputName(const std::string& resultBase) {
  if (IsFrozenLarge() || errorFlag_) return;
  if (resultBase.size() > static_cast<size_t>(kNameLimit)) {
    SetError(platform::FormatC("Output file name is too long (%d characters)",
                               static_cast<int>(resultBase.size())));
    return;
  }
  resultName_ = platform::FormatC("%s%d", resultBase.c_str(), sectorFlag_);
  RemoveLeftoverTemporaries();
  WriteResultFile();
}

void c2DArray::RestoreRemovedFiles() {
  if (errorFlag_ || !HasGrid() || resultName_.empty()) return;
  if (!writtenResult_.IsGone() && !writtenCache_.IsGone()) return;
  // A frozen large array writes nothing else; its files are rewritten as
  // they were.
  const int frozen = frozen_;
  frozen_ = 0;
  WriteResultFile();
  if (frozen) frozen_ = frozen;
}

void c2DArray::WriteResultFile() {
  if (IsFrozenLarge() || errorFlag_) return;
  if (resultName_.empty()) {
    SetError("Output File name is NULL");
    return;
  }
  fileFailure_.clear();
  const char* name = resultName_.c_str();
  platform::AtomicFileWriter writer;
  // Written at its own name beside the input: a link there is replaced.
  // A result file that cannot be written (something else than a file at
  // the name, a full disk) is no error: the pattern is shown all the same
  // and the failure told with its reason. One that cannot be created
  // leaves the cache to be written; a failed write skips it.
  if (!writer.Open(resultName_, platform::files::kPatternResult)) {
    NoteWriteFailure(platform::FormatC("Error when open output data file %s", name), writer, errno);
    WriteCache();
    return;
  }
  std::FILE* file = writer.file();
  const auto fail = [&](const std::string& text) {
    const int reason = errno;
    writer.Abort();
    NoteWriteFailure(text, writer, reason);
  };
  if (std::string error = WriteEmitterSection(file, name); !error.empty()) return fail(error);
  const int count = static_cast<int>(emitters_.size());
  const std::string trailer =
      count <= kLargeArrayThreshold
          ? platform::FormatC(
                "\r\nKND = %lg;\r\nKND = %lg dB;\r\nKip = %lg;\r\nKip = %lg dB;\r\nDiagrNapr\r\n"
                "AngleDegree\tAmplitue\tFazaDegree\r\n",
                knd_, 10 * std::log10(knd_), kip_, 10 * std::log10(kip_))
          : platform::FormatC(
                "\r\nKND = %lg;\r\nKND = %lg dB;\r\nEmitted Power = %lg;\r\n\r\nDiagrNapr\r\n"
                "AngleDegree\tAmplitue\tFazaDegree\r\n",
                knd_, 10 * std::log10(knd_), kip_);
  if (!PutText(file, trailer))
    return fail(
        platform::FormatC("Error when write Number of emitter to output data file %s", name));
  for (int i = 0; i < gridCount_; ++i) {
    if (!PutText(file, platform::FormatC("%lg\t%lg\t%lg\r\n", angles_[i] / kPiTruncated * 180,
                                         amplitudes_[i], phases_[i] * 180 / kPiTruncated)))
      return fail(
          platform::FormatC("Error when write emitter N %d to output data file %s", i + 1, name));
  }
  // Buffered writes fail at the latest here: counted against the last row.
  if (!writer.Commit()) {
    NoteWriteFailure(
        platform::FormatC("Error when write emitter N %d to output data file %s", gridCount_, name),
        writer, errno);
    return;
  }
  writtenResult_.Claim(resultName_, platform::files::kPatternResult);
  WriteCache();
}

void c2DArray::NoteWriteFailure(const std::string& text, const platform::AtomicFileWriter& writer,
                                int errorNumber) {
  if (fileFailure_.empty()) fileFailure_ = text + ": " + WriteFailureReason(writer, errorNumber);
}

}  // namespace kor
