#include "field_viewer/raw_frame_layout.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "field_viewer/grid_values_reader.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// Enough text to tell rows of numbers from raw values.
constexpr int64_t kTextSampleBytes = 4096;

// Reads count bytes at offset of the file's descriptor (the stream keeps its
// position); the number read.
size_t ReadAt(std::FILE* file, long offset, unsigned char* out, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = pread(fileno(file), out + done, count - done,
                            static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool IsCrLf(const unsigned char* bytes) {
  return bytes[0] == '\r' && bytes[1] == '\n';
}

}  // namespace

bool IsTextByte(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || byte == '\t';
}

FrameRows CheckFrameRows(std::FILE* file, int nX, int nY, int accuracy) {
  const int64_t needed = GridDataBytes(nX, nY, accuracy);
  const int64_t left = BytesLeftInFile(file);
  const long start = std::ftell(file);
  // What cannot be examined is left to the reading.
  if (needed < 0 || left < 0 || start < 0) return FrameRows::kRaw;
  if (left == needed) return FrameRows::kRaw;
  unsigned char ending[2];
  if (left == needed + 2 && ReadAt(file, start + static_cast<long>(needed), ending, 2) == 2 &&
      IsCrLf(ending))
    return FrameRows::kRaw;
  // Not the grid's size: rows of text, as long as their numbers make them,
  // or raw rows of another grid. Text holds nothing but text bytes and line
  // ends; raw values show other bytes (zeros, signs) within their first
  // few values.
  // Never more is taken than the file holds.
  std::vector<unsigned char> sample(static_cast<size_t>(std::min<int64_t>(left, kTextSampleBytes)));
  const size_t got = ReadAt(file, start, sample.data(), sample.size());
  bool text = got > 0;
  for (size_t i = 0; i < got && text; ++i)
    text = IsTextByte(sample[i]) || sample[i] == '\r' || sample[i] == '\n';
  return text ? FrameRows::kNotRaw : FrameRows::kMisfit;
}

std::string GridMisfitText(int nX, int nY, int accuracy, int64_t needed, int64_t held) {
  return platform::FormatC(
      "bad data file: nX = %d, nY = %d, accuracy %d need %lld bytes after the header, the file "
      "has %lld",
      nX, nY, accuracy, static_cast<long long>(needed), static_cast<long long>(held));
}

std::string RowSeparatorsText(int nX) {
  return platform::FormatC("bad data file: the rows of nX = %d values are not separated by CR LF",
                           nX);
}

}  // namespace kor
