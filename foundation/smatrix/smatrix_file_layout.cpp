/*
 * Encodes a complete S-matrix file into one string. ByteSink appends little-endian int16, int32
 * and double values and counted lines, and it can overwrite bytes it has already appended.
 * EncodeSMatrixFile writes the signature, the header lines, the port table and the names. It then
 * reserves two zeroed index blocks. It fills the first block by patching as it appends each
 * record, because a record's offset is known only once every byte before it exists.
 * ClipSMatrixName keeps the tail of a name that is too long.
 */
#include "foundation/smatrix/smatrix_file_layout.h"

#include <bit>
#include <cstring>

namespace kor {

static_assert(sizeof(kSMatrixVersionText) - 1 == 16, "the version text has 16 bytes");
static_assert(sizeof(kSMatrixProducerText) - 1 == 50, "the producer text has 50 bytes");
static_assert(sizeof(kSMatrixPortProducerName) - 1 == 26, "the port producer name has 26 bytes");
// The record head must be exactly its 22 int16 fields with no padding, so its size matches the 44
// bytes those fields hold.
static_assert(sizeof(SMatrixRecordHead) == 44, "a record head is 22 int16 values");
// Matrices are copied byte for byte, so each value must be exactly its real and imaginary doubles.
static_assert(sizeof(std::complex<double>) == 16, "a complex value is two doubles");

namespace {

// Appends little-endian numbers; the host is little-endian (x86-64, arm64),
// which the static_assert below pins.
static_assert(std::endian::native == std::endian::little, "file numbers are little-endian");

class ByteSink {
 public:
  explicit ByteSink(std::string& out) : out_(out) {}
  void Bytes(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
  // Only the low 16 bits are kept, so callers must keep counts and lengths within int16.
  void Int16(int value) {
    int16_t v = static_cast<int16_t>(value);
    Bytes(&v, 2);
  }
  void Int32(int32_t value) { Bytes(&value, 4); }
  void Double(double value) { Bytes(&value, 8); }
  void LineEnd() { Bytes("\r\n", 2); }
  // Writes int16 N, the N bytes, then CR LF; for example "abc" becomes 03 00 'a' 'b' 'c' 0D 0A,
  // which is 7 bytes.
  void CountedLine(const std::string& text) {
    Int16(static_cast<int>(text.size()));
    Bytes(text.data(), text.size());
    LineEnd();
  }
  size_t size() const { return out_.size(); }
  // The patch methods take an offset rather than a pointer, because later appends can reallocate
  // the string; the offset plus the width must already lie inside the output.
  void PatchInt16(size_t at, int value) {
    int16_t v = static_cast<int16_t>(value);
    std::memcpy(out_.data() + at, &v, 2);
  }
  void PatchDouble(size_t at, double value) { std::memcpy(out_.data() + at, &value, 8); }
  void PatchInt32(size_t at, int32_t value) { std::memcpy(out_.data() + at, &value, 4); }

 private:
  std::string& out_;
};

// A null name is written as an empty counted line.
std::string NameOf(const char* text) {
  return ClipSMatrixName(text ? std::string(text) : std::string());
}

}  // namespace

// Keeps the last 259 bytes; for example a 300-byte name loses its first 41 bytes.
std::string ClipSMatrixName(const std::string& text) {
  if (text.size() <= static_cast<size_t>(kSMatrixMaxCountedString)) return text;
  return text.substr(text.size() - kSMatrixMaxCountedString);
}

std::string EncodeSMatrixFile(const SMatrixPortRecord* ports, int portIndexMax,
                              const std::vector<SMatrixRecordView>& records, int indexEntries) {
  std::string out;
  ByteSink sink(out);
  // The counted lines are version, producer, port table, 2(P+1) names and two index blocks, so
  // 1+1+1+2P+2+2 = 2P+7; for P = 1 that gives 9.
  const int lineCount = 2 * portIndexMax + 7;
  // The length is given explicitly because the literal holds embedded NULs, and all 8 bytes, both
  // NULs included, are written.
  sink.Bytes(
      "SMT\0"
      "102\0",
      8);
  sink.LineEnd();
  sink.Int16(lineCount);
  sink.LineEnd();
  sink.CountedLine(kSMatrixVersionText);
  sink.CountedLine(kSMatrixProducerText);

  // The port table line's N covers the int16 P plus 24 bytes for each of the P+1 entries:
  // 24(P+1)+2 = 24P+26, which is 74 for P = 2.
  sink.Int16(24 * portIndexMax + 26);
  sink.Int16(portIndexMax);
  // The loop runs while r <= P, so ports must hold portIndexMax+1 entries.
  for (int r = 0; r <= portIndexMax; ++r)
    for (double value : ports[r].values) sink.Double(value);
  sink.LineEnd();
  for (int r = 0; r <= portIndexMax; ++r) {
    sink.CountedLine(NameOf(ports[r].firstName));
    sink.CountedLine(NameOf(ports[r].secondName));
  }

  // Index block 1 (filled below) and the zero block 2.
  const size_t firstIndex = sink.size();
  for (int block = 0; block < 2; ++block) {
    // The length covers the int16 count plus indexEntries entries of 12 bytes each (a double Hz
    // and an int32 offset); for 3 entries that is 38.
    sink.Int16(12 * indexEntries + 2);
    sink.Int16(0);
    // The entries are appended as zeros, so any entry beyond records.size() stays zero.
    out.append(static_cast<size_t>(12) * static_cast<size_t>(indexEntries), '\0');
    sink.LineEnd();
  }
  // K is patched after the length field; it is the number of records, not indexEntries.
  sink.PatchInt16(firstIndex + 2, static_cast<int>(records.size()));

  for (size_t j = 0; j < records.size(); ++j) {
    const SMatrixRecordView& record = records[j];
    const size_t entry = firstIndex + 4 + 12 * j;
    sink.PatchDouble(entry, record.frequency);
    // The offset field holds the low 32 bits of the record's position.
    sink.PatchInt32(entry + 8, static_cast<int32_t>(static_cast<uint32_t>(sink.size())));
    // The head is borrowed, and inputCount must not exceed the 20 mode counts it holds.
    const SMatrixRecordHead& head = *record.head;
    sink.Double(record.frequency);
    sink.Int16(head.inputCount);
    for (int i = 0; i < head.inputCount; ++i) sink.Int16(head.modeCount[i]);
    sink.Int16(head.dimension);
    sink.LineEnd();
    // Copies D*D*16 raw bytes; D = 255 gives 1,040,400 bytes.
    sink.Bytes(record.matrix, sizeof(std::complex<double>) * static_cast<size_t>(head.dimension) *
                                  static_cast<size_t>(head.dimension));
    sink.LineEnd();
  }
  return out;
}

}  // namespace kor
