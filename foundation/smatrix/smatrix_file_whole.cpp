/*
 * Checks, without loading matrices, that an S-matrix file holds nothing beyond what its header and
 * index describe. IsWhole reads the signature and header lines. PortLines checks the port table
 * length and skips the names. IsWhole then requires both index blocks to have the same length.
 * Record follows each used entry in index order, checking its frequency and giving the record's
 * end, which must be where the next record starts, and the last record must end at the file's last
 * byte.
 */
#include "foundation/smatrix/smatrix_file_whole.h"

#include <cstring>

#include "foundation/smatrix/smatrix_bounded_reader.h"
#include "foundation/smatrix/smatrix_file_layout.h"

namespace kor {

namespace {

// The port table and its names; P goes to portIndexMax.
bool PortLines(SMatrixBoundedReader& reader, int& portIndexMax) {
  int length;
  if (!reader.Int16(length) || !reader.Int16(portIndexMax)) return false;
  if (portIndexMax < 0 || portIndexMax > kSMatrixMaxPortIndex) return false;
  // For example, P = 2 requires 74.
  if (length != 24 * portIndexMax + 26) return false;
  // Skips the P+1 entries of 24 bytes each plus the line's CR LF.
  if (!reader.Seek(reader.position() + 24 * static_cast<uint64_t>(portIndexMax + 1) + 2))
    return false;
  for (int name = 0; name < 2 * (portIndexMax + 1); ++name)
    if (!reader.SkipLine(length) || length > kSMatrixMaxCountedString) return false;
  return true;
}

// One record at offset, with the frequency its index entry gives; where it
// ends goes to end.
bool Record(SMatrixBoundedReader& reader, uint64_t offset, const char* indexFrequency,
            uint64_t& end) {
  char frequency[8];
  int inputs, dimension;
  // The frequency is compared byte by byte with the index entry's, so equal values with different
  // bits do not match.
  if (!reader.Seek(offset) || !reader.Read(frequency, 8) ||
      std::memcmp(frequency, indexFrequency, 8) != 0)
    return false;
  if (!reader.Int16(inputs) || inputs < 0 || inputs > kSMatrixMaxInputs) return false;
  // Skips the mode counts without reading them.
  if (!reader.Seek(reader.position() + 2 * static_cast<uint64_t>(inputs))) return false;
  if (!reader.Int16(dimension) || dimension < 1 || dimension > kSMatrixMaxDimension) return false;
  const uint64_t matrixBytes =
      sizeof(double) * 2 * static_cast<uint64_t>(dimension) * static_cast<uint64_t>(dimension);
  // The end adds the CR LF, the matrix and the closing CR LF; for D = 2 that is 2+64+2 = 68 bytes
  // past the dimension field.
  end = reader.position() + 2 + matrixBytes + 2;
  return end <= reader.size();
}

bool IsWhole(SMatrixBoundedReader& reader) {
  char signature[8];
  int lineCount, length, portIndexMax;
  if (!reader.Read(signature, 8) || std::memcmp(signature, "SMT", 3) != 0) return false;
  if (!reader.LineEnd() || !reader.Int16(lineCount) || !reader.LineEnd()) return false;
  // The version and producer texts, the port table and its names.
  if (!reader.SkipLine(length) || !reader.SkipLine(length)) return false;
  if (!PortLines(reader, portIndexMax) || lineCount != 2 * portIndexMax + 7) return false;

  int indexLength, signedCount;
  // For example, 38 passes because (38-2)/12 = 3 entries.
  if (!reader.Int16(indexLength) || indexLength < 2 || (indexLength - 2) % 12 != 0) return false;
  // entries is the position of the count field; entry j starts 2 bytes later, plus 12j.
  const uint64_t entries = reader.position();
  if (!reader.Int16(signedCount)) return false;
  const int count = static_cast<uint16_t>(signedCount);
  if (12 * count + 2 > indexLength) return false;
  // The length covers the count and the entries, and the +2 passes the block's CR LF.
  if (!reader.Seek(entries + static_cast<uint64_t>(indexLength) + 2)) return false;
  int secondLength;
  if (!reader.SkipLine(secondLength) || secondLength != indexLength) return false;

  // The first record must start right after the second index block.
  uint64_t next = reader.position();
  for (int j = 0; j < count; ++j) {
    char frequency[8];
    int32_t offset;
    if (!reader.Seek(entries + 2 + 12 * static_cast<uint64_t>(j)) || !reader.Read(frequency, 8) ||
        !reader.Int32(offset))
      return false;
    // A gap, an overlap or an order other than the index order fails here.
    if (offset < 0 || static_cast<uint64_t>(offset) != next) return false;
    if (!Record(reader, next, frequency, next)) return false;
  }
  // Trailing bytes after the last record make the file not whole.
  return next == reader.size();
}

}  // namespace

bool IsWholeSMatrixFile(const std::string& path) {
  SMatrixBoundedReader reader;
  // A file that cannot be opened counts as not whole.
  return reader.Open(path) && IsWhole(reader);
}

}  // namespace kor
