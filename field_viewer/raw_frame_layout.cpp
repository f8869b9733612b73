#include "field_viewer/raw_frame_layout.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "field_viewer/grid_values_reader.h"

namespace kor {

namespace {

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
  unsigned char ending[2];
  if (left == needed) return FrameRows::kRaw;
  if (left == needed + 2)
    return ReadAt(file, start + static_cast<long>(needed), ending, 2) == 2 && IsCrLf(ending)
               ? FrameRows::kRaw
               : FrameRows::kNotRaw;
  if (left > needed) return FrameRows::kNotRaw;
  // Cut short: raw rows that ended early, or shorter rows of text. The
  // first row and its separator, as far as they are there, tell.
  // Never more is taken than the file holds.
  const size_t rowBytes = static_cast<size_t>(nX) * static_cast<size_t>(accuracy);
  std::vector<unsigned char> row(std::min(rowBytes + 2, static_cast<size_t>(left)));
  const size_t got = ReadAt(file, start, row.data(), row.size());
  bool allText = got > 0;
  for (size_t i = 0; i < got && i < rowBytes; ++i) allText = allText && IsTextByte(row[i]);
  const bool badSeparator = got == rowBytes + 2 && !IsCrLf(row.data() + rowBytes);
  return allText || badSeparator ? FrameRows::kNotRaw : FrameRows::kShort;
}

}  // namespace kor
