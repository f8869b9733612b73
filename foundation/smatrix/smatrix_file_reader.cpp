/*
 * Reads a whole S-matrix file under the library lock into arrays from SmtAlloc. ReadHeader checks
 * the signature and the version and stores the line count L in library state. ReadPortTable
 * allocates the port table and its names. ReadIndexAndRecords walks the first index block and, for
 * each entry, seeks to the offset that entry names and reads the record's head and matrix.
 * ReadArrays owns every allocation while the read runs, so any early return frees it; on success,
 * ReadSMatrixFile copies the pointers out and then calls Disown. The free functions and
 * SMatrixFileContents release what a read gave.
 */
#include "foundation/smatrix/smatrix_file_reader.h"

#include <cstdio>
#include <cstring>

#include "foundation/smatrix/smatrix_alloc.h"
#include "foundation/smatrix/smatrix_bounded_reader.h"
#include "foundation/smatrix/smatrix_library_state.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// Everything a read allocates, freed unless the read succeeds.
struct ReadArrays {
  SMatrixPortRecord* ports = nullptr;
  int portIndexMax = 0;
  double* frequencies = nullptr;
  SMatrixRecordHead* heads = nullptr;
  std::complex<double>** matrices = nullptr;
  // This is set before any matrix is read, so the destructor frees the matrices read so far; slots
  // not yet reached stay null.
  int recordCount = 0;

  // Hands everything to the caller: nothing is freed any more.
  void Disown() {
    ports = nullptr;
    frequencies = nullptr;
    heads = nullptr;
    matrices = nullptr;
    recordCount = 0;
  }
  ~ReadArrays() {
    FreeSMatrixPortTable(ports, portIndexMax);
    FreeSMatrixMatrices(matrices, recordCount);
    SmtFree(frequencies);
    SmtFree(heads);
  }
};

// Reads the 4-byte field, for example "102" followed by 0, and parses at most 3 digits. A field
// that is not a number, or a version below 102, reports 2307 and gives -2; "101" fails and "103"
// passes.
int ReadVersion(SMatrixBoundedReader& reader) {
  char field[4];
  if (!reader.Read(field, 4)) return -1;
  char digits[4] = {field[0], field[1], field[2], '\0'};
  int version = 0;
  if (platform::SscanfC(digits, "%3d", &version) != 1 || version < kSMatrixVersion) {
    SmtReportError(2307);
    return -2;
  }
  return 0;
}

// Gives -1 on a short read and -2 on a wrong signature or version.
int ReadHeader(SMatrixBoundedReader& reader) {
  char signature[4];
  if (!reader.Read(signature, 4)) return -1;
  if (std::memcmp(signature, "SMT", 3) != 0) {
    SmtReportError(2306);
    return -2;
  }
  if (int result = ReadVersion(reader); result != 0) return result;
  int lineCount;
  if (!reader.LineEnd() || !reader.Int16(lineCount) || !reader.LineEnd()) return -1;
  // L is stored for later callers and is not checked here.
  SetSMatrixLineCount(lineCount);
  // The version and producer lines are skipped without being read.
  return reader.SkipLine() && reader.SkipLine() ? 0 : -1;
}

int ReadPortTable(SMatrixBoundedReader& reader, ReadArrays& arrays) {
  int length, portIndexMax;
  if (!reader.Int16(length) || !reader.Int16(portIndexMax)) return -1;
  // Only P = 0..2 is accepted; the line's length field is not checked here.
  if (portIndexMax < 0 || portIndexMax > kSMatrixMaxPortIndex) return -1;
  const int entries = portIndexMax + 1;
  arrays.ports = static_cast<SMatrixPortRecord*>(SmtAlloc(sizeof(SMatrixPortRecord) * entries));
  if (!arrays.ports) return -2;
  arrays.portIndexMax = portIndexMax;
  // Entries are cleared before anything can fail, so the destructor sees null names and not
  // garbage.
  for (int r = 0; r < entries; ++r) arrays.ports[r] = SMatrixPortRecord{};
  for (int r = 0; r < entries; ++r)
    for (double& value : arrays.ports[r].values)
      if (!reader.Double(value)) return -1;
  if (!reader.LineEnd()) return -1;
  for (int r = 0; r < entries; ++r) {
    SMatrixPortRecord& entry = arrays.ports[r];
    entry.firstName = static_cast<char*>(SmtAlloc(kSMatrixNameBufferSize));
    entry.secondName = static_cast<char*>(SmtAlloc(kSMatrixNameBufferSize));
    // No memory for a name gives -2; the ReadArrays destructor frees the names already allocated.
    if (!entry.firstName || !entry.secondName) return -2;
    if (!reader.CountedString(entry.firstName) || !reader.CountedString(entry.secondName))
      return -1;
  }
  return 0;
}

// matrixBytes: what the matrices read so far hold, this record's added.
int ReadRecord(SMatrixBoundedReader& reader, int32_t offset, SMatrixRecordHead& head,
               std::complex<double>*& matrix, uint64_t& matrixBytes) {
  int inputs, dimension;
  // The +8 skips the record's own frequency; the frequency is taken from the index instead, and a
  // negative offset fails.
  if (offset < 0 || !reader.Seek(static_cast<uint64_t>(offset) + 8) || !reader.Int16(inputs))
    return -1;
  // 0..20 matches the size of modeCount.
  if (inputs < 0 || inputs > kSMatrixMaxInputs) return -1;
  head = SMatrixRecordHead{};
  head.inputCount = static_cast<int16_t>(inputs);
  for (int i = 0; i < inputs; ++i) {
    int modes;
    if (!reader.Int16(modes)) return -1;
    head.modeCount[i] = static_cast<int16_t>(modes);
  }
  if (!reader.Int16(dimension) || dimension < 1 || dimension > kSMatrixMaxDimension) return -1;
  head.dimension = static_cast<int16_t>(dimension);
  if (!reader.LineEnd()) return -1;
  // 16*D*D bytes; for example D = 4 gives 256.
  const uint64_t bytes =
      sizeof(std::complex<double>) * static_cast<uint64_t>(dimension) * dimension;
  // The +2 is the closing CR LF; a matrix that would run past the end fails before anything is
  // allocated.
  if (bytes + 2 > reader.remaining()) return -1;
  // Index entries that share a record would each get a copy of it: the
  // matrices of a file cannot together be larger than the file.
  matrixBytes += bytes;
  // For example, two entries that name the same 1 MB record in a 1.5 MB file add up to 2 MB and
  // fail here.
  if (matrixBytes > reader.size()) return -1;
  matrix = static_cast<std::complex<double>*>(SmtAlloc(bytes));
  if (!matrix) {
    // A read that runs out of memory is a failure, never a shorter file:
    // a rewrite after it would drop the records not read.
    SmtReportError(2309);
    return -1;
  }
  // matrix is already stored in the caller's slot, so a short read still has it freed by
  // ReadArrays.
  return reader.Read(matrix, bytes) && reader.LineEnd() ? 0 : -1;
}

int ReadIndexAndRecords(SMatrixBoundedReader& reader, ReadArrays& arrays) {
  int length, signedCount;
  if (!reader.Int16(length) || !reader.Int16(signedCount)) return -1;
  // The count is taken as unsigned 16 bits, so a stored -1 becomes 65535 and then fails the length
  // check below.
  const int count = static_cast<uint16_t>(signedCount);
  // The index block holds its entries: a count beyond them is a damaged file.
  if (12 * count + 2 > static_cast<uint16_t>(length)) return -1;
  arrays.frequencies = static_cast<double*>(SmtAlloc(sizeof(double) * count));
  arrays.heads = static_cast<SMatrixRecordHead*>(SmtAlloc(sizeof(SMatrixRecordHead) * count));
  arrays.matrices =
      static_cast<std::complex<double>**>(SmtAlloc(sizeof(std::complex<double>*) * count));
  // The destructor frees whichever of the three allocations succeeded.
  if (!arrays.frequencies || !arrays.heads || !arrays.matrices) return -3;
  for (int j = 0; j < count; ++j) arrays.matrices[j] = nullptr;
  arrays.recordCount = count;
  // The position just after the count field, which is where entry 0 starts.
  const uint64_t firstEntry = reader.position();
  uint64_t matrixBytes = 0;
  for (int j = 0; j < count; ++j) {
    int32_t offset;
    // The reader seeks back for every entry, because ReadRecord left it at the end of the previous
    // record.
    if (!reader.Seek(firstEntry + 12 * static_cast<uint64_t>(j)) ||
        !reader.Double(arrays.frequencies[j]) || !reader.Int32(offset))
      return -1;
    if (int result = ReadRecord(reader, offset, arrays.heads[j], arrays.matrices[j], matrixBytes);
        result != 0)
      return result;
  }
  return 0;
}

}  // namespace

int ReadSMatrixFile(const std::string& fileName, SMatrixPortRecord** ports, int* portIndexMax,
                    std::complex<double>*** matrices, SMatrixFrequencyInfo* info,
                    SMatrixRecordHead** heads) {
  // Every output is reset first, so a failure leaves nulls and a count of 0.
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  *ports = nullptr;
  *portIndexMax = 0;
  *matrices = nullptr;
  *heads = nullptr;
  *info = SMatrixFrequencyInfo{};
  // Only the unit index comes from library state; the unit table keeps its defaults.
  info->unitIndex = GetFrequencyUnitIndex();

  SMatrixBoundedReader reader;
  if (!reader.Open(fileName)) {
    SmtReportError(2305, fileName.c_str());
    return -2;
  }
  ReadArrays arrays;
  int result = ReadHeader(reader);
  if (result == 0) result = ReadPortTable(reader, arrays);
  if (result == 0) result = ReadIndexAndRecords(reader, arrays);
  if (result != 0) {
    // Only -1 reports 2301 here; other codes are returned as they are.
    if (result == -1) SmtReportError(2301, fileName.c_str());
    return result;
  }
  *ports = arrays.ports;
  *portIndexMax = arrays.portIndexMax;
  *matrices = arrays.matrices;
  *heads = arrays.heads;
  info->frequencies = arrays.frequencies;
  info->count = arrays.recordCount;
  // Disown runs only after the pointers are copied out, so the destructor frees nothing.
  arrays.Disown();
  return 0;
}

// portIndexMax must be the P the table was read with, because the loop frees P+1 entries.
void FreeSMatrixPortTable(SMatrixPortRecord* ports, int portIndexMax) {
  if (!ports) return;
  for (int r = 0; r <= portIndexMax; ++r) {
    SmtFree(ports[r].firstName);
    SmtFree(ports[r].secondName);
  }
  SmtFree(ports);
}

void FreeSMatrixMatrices(std::complex<double>** matrices, int recordCount) {
  if (!matrices) return;
  for (int j = 0; j < recordCount; ++j) SmtFree(matrices[j]);
  SmtFree(matrices);
}

void FreeSMatrixFile(SMatrixPortRecord* ports, int portIndexMax, std::complex<double>** matrices,
                     SMatrixFrequencyInfo* info, SMatrixRecordHead* heads, int recordCount) {
  SmtFree(heads);
  if (info) {
    // info keeps a null array, so a second free does not reuse the old pointer.
    SmtFreeAndNull(info->frequencies);
    info->count = 0;
  }
  FreeSMatrixMatrices(matrices, recordCount);
  FreeSMatrixPortTable(ports, portIndexMax);
}

int SMatrixFileContents::Read(const std::string& fileName) {
  // The previous contents are freed before the read, so a failed read leaves this object empty.
  Release();
  return ReadSMatrixFile(fileName, &ports_, &portIndexMax_, &matrices_, &info_, &heads_);
}

void SMatrixFileContents::Release() {
  // info_.count gives the number of matrices; FreeSMatrixFile then sets it to 0.
  FreeSMatrixFile(ports_, portIndexMax_, matrices_, &info_, heads_, info_.count);
  ports_ = nullptr;
  portIndexMax_ = 0;
  matrices_ = nullptr;
  heads_ = nullptr;
}

}  // namespace kor
