/*
 * Sizes, checks and reads binary grids. GridDataBytes gives the bytes a grid of a given shape
 * needs, FileHoldsGrid compares that with what lies after the stream position, AllocateGrid
 * reserves the doubles, and ReadGridValues decodes the rows into them. Used in that order, no size
 * taken from a file is allocated before the file is known to hold the data.
 */
#include "field_viewer/grid_values_reader.h"

#include <sys/stat.h>

#include <bit>
#include <new>

#include "platform/memory.h"

namespace kor {

namespace {

uint64_t LittleEndianBits(const unsigned char* bytes, int count) {
  uint64_t bits = 0;
  // Bytes are taken from last to first, so the first byte ends up lowest: 01 02 03 04 gives
  // 0x04030201.
  for (int i = count - 1; i >= 0; --i) bits = (bits << 8) | bytes[i];
  return bits;
}

double DecodeValue(const unsigned char* bytes, int accuracy) {
  if (accuracy == 4) {
    return static_cast<double>(
        std::bit_cast<float>(static_cast<uint32_t>(LittleEndianBits(bytes, 4))));
  }
  return std::bit_cast<double>(LittleEndianBits(bytes, 8));
}

}  // namespace

int64_t GridValueCount(int nX, int nY) {
  if (nX < 1 || nY < 1) return 0;
  return static_cast<int64_t>(nX) * nY;
}

int64_t GridDataBytes(int nX, int nY, int accuracy) {
  const int64_t values = GridValueCount(nX, nY);
  if (values == 0 || accuracy < 1) return -1;
  int64_t bytes = 0;
  if (__builtin_mul_overflow(values, static_cast<int64_t>(accuracy), &bytes)) return -1;
  // For nX = 3, nY = 2 and accuracy 8 this is 48 + 2 = 50 bytes; no separator is counted after the
  // last row.
  if (__builtin_add_overflow(bytes, 2 * (static_cast<int64_t>(nY) - 1), &bytes)) return -1;
  return bytes;
}

int64_t BytesLeftInFile(std::FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0) return -1;
  const long position = std::ftell(file);
  if (position < 0) return -1;
  // The stream's position is taken from ftell, so bytes already buffered but not yet consumed
  // still count as left.
  return static_cast<int64_t>(st.st_size) - position;
}

bool FileHoldsGrid(std::FILE* file, int nX, int nY, int accuracy) {
  const int64_t needed = GridDataBytes(nX, nY, accuracy);
  return needed >= 0 && BytesLeftInFile(file) >= needed;
}

bool AllocateGrid(int nX, int nY, std::vector<double>& out) {
  out.clear();
  const int64_t values = GridValueCount(nX, nY);
  if (values < 1 || values > kMaxGridValues) return false;
  const uint64_t bytes = static_cast<uint64_t>(values) * sizeof(double);
  // The size is compared with the free memory before allocating, so a huge grid fails without
  // trying.
  if (bytes > platform::AvailableMemoryBytes()) return false;
  try {
    out.assign(static_cast<size_t>(values), 0.0);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  return true;
}

bool ReadGridValues(std::FILE* file, int nX, int nY, int accuracy, double* out,
                    FrameRowsSeen* seen) {
  std::vector<unsigned char> row(static_cast<size_t>(nX) * static_cast<size_t>(accuracy));
  for (int iy = 0; iy < nY; ++iy) {
    const size_t got = std::fread(row.data(), 1, row.size(), file);
    // A short read keeps only whole values; a trailing partial value is dropped.
    const size_t whole = got / static_cast<size_t>(accuracy);
    for (size_t ix = 0; ix < whole; ++ix)
      *out++ = DecodeValue(row.data() + ix * accuracy, accuracy);
    if (seen) {
      for (size_t i = 0; i < got && seen->allText; ++i) seen->allText = IsTextByte(row[i]);
    }
    if (got != row.size()) return false;
    // The separator; at the end of the file these reads simply fail.
    const int cr = std::getc(file);
    const int lf = std::getc(file);
    // A missing separator after the last row, at the end of the file, is allowed; anywhere else,
    // anything but CR LF clears separatorsCrLf.
    if (seen && (cr != EOF || iy + 1 < nY) && (cr != '\r' || lf != '\n'))
      seen->separatorsCrLf = false;
  }
  return true;
}

}  // namespace kor
