/*
 * Reads and writes the field-distribution files on top of the field-file header codec: each file
 * is the header text, then nY rows of a CR LF and nX raw doubles. Writers that produce a whole
 * file (the zero-filled sum files and the amplitude/phase pair) go through an atomic writer and
 * mark the file new for the viewer after committing. AddToDistributionSumFile instead rewrites an
 * existing sum file in place, row by row. Readers open through OpenGrid, which reads the header
 * and checks that the length covers the caller's grid, then seek to row j at dataOffset plus j
 * times the row pitch. Open retries and one forced write failure are steered by two process-wide
 * atomics that the test hooks set.
 */
#include "foundation/fields/field_distribution_file.h"

#include <sys/stat.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/frame_flag.h"
#include "platform/memory.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace kor {

static_assert(std::endian::native == std::endian::little,
              "distribution files store little-endian doubles as they lie in memory");

namespace {

// 2001 attempts with a 10 ms sleep before each but the first give 2000 sleeps, about 20 seconds of
// waiting before an open is given up.
constexpr int kDefaultOpenAttempts = 2001;
constexpr auto kOpenRetryDelay = std::chrono::milliseconds(10);
// Size of one stored value; it equals sizeof(double), the unit fread and fwrite move here, and it
// is written as the header's accuracy.
constexpr int64_t kValueBytes = 8;

// Read once at the start of each retrying open, so a change from the test hook affects only opens
// that start afterwards.
std::atomic<int> g_openAttempts{kDefaultOpenAttempts};
// Consumed by the first sum-row write reached after it is set; see AddToDistributionSumFile.
std::atomic<bool> g_failNextSumWrite{false};

std::string ReadErrorText(const std::string& path) {
  return platform::FormatC("Error when read file %s of FIELD_DISTRIBUTION", path.c_str());
}

std::string WriteErrorText(const std::string& path) {
  return platform::FormatC("Error when write file %s of FIELD_DISTRIBUTION", path.c_str());
}

// Length comes from fstat on the stream's descriptor, so the stream position is not moved; -1 when
// fstat fails, which each caller's length test then rejects.
int64_t FileLength(std::FILE* file) {
  struct stat info {};
  if (fstat(fileno(file), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

// Bytes from the start of one row's values to the next row's.
int64_t RowPitch(int nX) {
  // For nX = 3 the pitch is 3·8 + 2 = 26, so row 1's first value lies 26 bytes after row 0's, the
  // 2 being row 1's leading CR LF.
  return static_cast<int64_t>(nX) * kValueBytes + 2;
}

// Only the grid and an 8-byte accuracy are set, so FieldFileDataBytes measures the caller's grid
// rather than whatever grid the file's own header declares.
FieldFileHeader GridOnly(int nX, int nY) {
  FieldFileHeader h;
  h.nX = nX;
  h.nY = nY;
  h.accuracy = static_cast<int>(kValueBytes);
  return h;
}

// A file opened for reading whose header has been read and whose length
// holds the whole grid of nX by nY values.
struct OpenedGrid {
  std::FILE* file = nullptr;
  int64_t dataOffset = 0;
  // The pointer is cleared, so a second call does nothing.
  void Close() {
    if (file) std::fclose(file);
    file = nullptr;
  }
};

// Only a regular file is opened ("rb" or "r+b"): a FIFO or device planted at
// the name would block the open or never end.
std::FILE* OpenDistributionFile(const std::string& path, const char* mode,
                                bool* notRegular = nullptr) {
  // Any mode other than "r+b" opens the file for reading only.
  return std::string(mode) == "r+b" ? platform::OpenRegularFileForUpdate(path, notRegular)
                                    : platform::OpenRegularFile(path, notRegular);
}

// Opens path (with or without retries), reads the header and checks that the
// file holds the nX·nY values of the grid. shortText is set when the header
// is fine but the values do not fit.
bool OpenGrid(const std::string& path, const char* mode, bool retry, int nX, int nY,
              const std::string& shortText, OpenedGrid& out, CKorLibError& error) {
  bool notRegular = false;
  out.file = retry ? OpenDistributionFileWithRetry(path, mode)
                   : OpenDistributionFile(path, mode, &notRegular);
  if (!out.file) {
    // errno is read right after the failed open, before later calls can change it.
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    // The retrying path reports the shared FIELD_DISTRIBUTION open text; the single-attempt path
    // names the file and the open failure's reason.
    if (retry)
      ReportDistributionOpenFailure(error, path);
    else
      error.SetErrorString(
          platform::FormatC("can't open data file {%s}: %s", path.c_str(), reason.c_str()));
    return false;
  }
  // This header only validates the file; its values are discarded, and the length check below uses
  // the caller's nX and nY.
  FieldFileHeader header;
  if (!ReadFieldFileHeader(out.file, header)) {
    out.Close();
    error.SetError(kFieldFileBadHeaderText);
    return false;
  }
  // ReadFieldFileHeader stops just after the LF of row 0's CR LF, so this position is the first
  // value of row 0.
  out.dataOffset = std::ftell(out.file);
  int64_t needed = FieldFileDataBytes(GridOnly(nX, nY));
  // Example: nX = 3, nY = 2 needs 2·3·8 + 2 = 50 bytes past dataOffset; a longer file passes,
  // while a shorter one or a grid FieldFileDataBytes rejects (-1) gives shortText.
  if (needed < 0 || out.dataOffset < 0 || FileLength(out.file) - out.dataOffset < needed) {
    out.Close();
    error.SetErrorString(shortText);
    return false;
  }
  return true;
}

bool SeekTo(std::FILE* file, int64_t position) {
  return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

}  // namespace

void SetDistributionOpenAttemptsForTest(int attempts) {
  // Zero or a negative count restores the default of 2001 attempts.
  g_openAttempts = attempts > 0 ? attempts : kDefaultOpenAttempts;
}

void FailNextDistributionSumWriteForTest() {
  g_failNextSumWrite = true;
}

std::FILE* OpenDistributionFileWithRetry(const std::string& path, const char* mode) {
  const int attempts = g_openAttempts.load();
  // The sleep comes before each retry, so no time is spent after the last failed attempt.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kOpenRetryDelay);
    if (std::FILE* file = OpenDistributionFile(path, mode)) return file;
  }
  return nullptr;
}

void ReportDistributionOpenFailure(CKorLibError& error, const std::string& name, std::FILE* first,
                                   std::FILE* second, std::FILE* third) {
  // Null pointers among the three are skipped, so callers pass only the files they had already
  // opened.
  for (std::FILE* file : {first, second, third})
    if (file) std::fclose(file);
  error.SetErrorString(
      platform::FormatC("Can't open file %s of FIELD_DISTRIBUTION: the file is used by another "
                        "program or the folder is read-only",
                        name.c_str()));
}

void MarkDistributionFileAsNew(const std::string& path) {
  platform::MarkFrameNew(path);
}

namespace {

// Opens an atomic writer for path with the retries of the other writers.
bool OpenAtomicWithRetry(platform::AtomicFileWriter& writer, const std::string& path) {
  // Uses the same attempt count and 10 ms sleep as OpenDistributionFileWithRetry.
  return platform::OpenAtomicWithRetry(writer, path, platform::files::kFieldDistribution,
                                       g_openAttempts.load(),
                                       [] { std::this_thread::sleep_for(kOpenRetryDelay); });
}

// The CR LF goes first, so row 0's pair also ends the header's nY line; true only when both writes
// are complete.
bool WriteRow(std::FILE* file, const double* values, int nX) {
  return std::fwrite("\r\n", 1, 2, file) == 2 &&
         std::fwrite(values, sizeof(double), static_cast<size_t>(nX), file) ==
             static_cast<size_t>(nX);
}

}  // namespace

bool CreateZeroDistributionFile(const std::string& path, const FieldFileHeader& header,
                                CKorLibError& error) {
  // An error already set makes the call return false at once, so a chain of calls stops at the
  // first failure.
  if (error.IsError()) return false;
  if (path.empty()) {
    error.SetError(kDistributionEmptyNameText);
    return false;
  }
  platform::AtomicFileWriter writer;
  if (!OpenAtomicWithRetry(writer, path)) {
    ReportDistributionOpenFailure(error, path);
    return false;
  }
  // One row of zeros is reused for every row; a negative nX gives an empty row instead of a huge
  // size_t.
  const std::vector<double> zeros(static_cast<size_t>(std::max(header.nX, 0)), 0.0);
  bool ok = WriteFieldFileHeader(writer.file(), header);
  // The file becomes the header followed by nY·(2 + nX·8) bytes, exactly the length
  // AddToDistributionSumFile demands.
  for (int j = 0; ok && j < header.nY; ++j) ok = WriteRow(writer.file(), zeros.data(), header.nX);
  // A failed header write, row write or commit aborts the writer, so the target is not replaced.
  if (!ok || !writer.Commit()) {
    writer.Abort();
    error.SetErrorString(WriteErrorText(path));
    return false;
  }
  MarkDistributionFileAsNew(path);
  return true;
}

bool AddToDistributionSumFile(const std::string& path, const FieldFileHeader& header,
                              const double* values, int64_t stride, double factor, double dt,
                              CKorLibError& error) {
  if (error.IsError()) return false;
  if (path.empty()) {
    error.SetError(kDistributionEmptyNameText);
    return false;
  }
  // Opened for update because each row is read and rewritten in place.
  std::FILE* file = OpenDistributionFileWithRetry(path, "r+b");
  if (!file) {
    ReportDistributionOpenFailure(error, path);
    return false;
  }
  // The file must be exactly what CreateZeroDistributionFile wrote: any other
  // length means the sums would be added at the wrong places.
  const int64_t dataOffset = static_cast<int64_t>(FormatFieldFileHeader(header).size()) + 2;
  const int64_t dataBytes = FieldFileDataBytes(header);
  if (dataBytes < 0 || FileLength(file) != dataOffset + dataBytes) {
    std::fclose(file);
    error.SetErrorString(ReadErrorText(path));
    return false;
  }
  const int nX = header.nX;
  std::vector<double> row(static_cast<size_t>(nX));
  // node advances continuously across rows, so stored value n = j·nX + i is combined with
  // values[n·stride].
  const double* node = values;
  for (int j = 0; j < header.nY; ++j) {
    const int64_t position = dataOffset + j * RowPitch(nX);
    if (!SeekTo(file, position) ||
        std::fread(row.data(), sizeof(double), row.size(), file) != row.size()) {
      std::fclose(file);
      error.SetErrorString(ReadErrorText(path));
      return false;
    }
    for (int i = 0; i < nX; ++i, node += stride)
      row[i] = AddIntegrationTerm(row[i], factor, *node, dt);
    // Seeking between the read and the write is also what C requires before an update stream
    // switches from reading to writing; the next row's seek covers the switch back.
    bool written = SeekTo(file, position) &&
                   std::fwrite(row.data(), sizeof(double), row.size(), file) == row.size();
    // exchange clears the flag as it reads it, so only the next row write reached is forced to
    // fail.
    if (g_failNextSumWrite.exchange(false)) written = false;
    if (!written) {
      std::fclose(file);
      error.SetErrorString(WriteErrorText(path));
      return false;
    }
  }
  // fclose flushes the buffered row writes, so its failure counts as a write error.
  if (std::fclose(file) != 0) {
    error.SetErrorString(WriteErrorText(path));
    return false;
  }
  MarkDistributionFileAsNew(path);
  return true;
}

bool WriteAmplitudePhaseFiles(const std::string& ampPath, const std::string& fazPath,
                              const FieldFileHeader& header, const AmplitudePhaseRowSource& source,
                              CKorLibError& error) {
  if (error.IsError()) return false;
  if (ampPath.empty() || fazPath.empty()) {
    error.SetError(kDistributionEmptyNameText);
    return false;
  }
  platform::AtomicFileWriter faz;
  platform::AtomicFileWriter amp;
  if (!OpenAtomicWithRetry(faz, fazPath)) {
    ReportDistributionOpenFailure(error, fazPath);
    return false;
  }
  if (!OpenAtomicWithRetry(amp, ampPath)) {
    ReportDistributionOpenFailure(error, ampPath);
    return false;
  }
  bool ampOk = WriteFieldFileHeader(amp.file(), header);
  bool fazOk = WriteFieldFileHeader(faz.file(), header);
  std::vector<double> amplitude(static_cast<size_t>(std::max(header.nX, 0)));
  std::vector<double> phase(amplitude.size());
  // Each row from source goes to .FAZ and then .AMP; the loop stops once either write fails.
  for (int j = 0; ampOk && fazOk && j < header.nY; ++j) {
    // Returning here skips both commits.
    if (!source(j, amplitude.data(), phase.data())) return false;  // the source set the error
    fazOk = WriteRow(faz.file(), phase.data(), header.nX);
    ampOk = WriteRow(amp.file(), amplitude.data(), header.nX);
  }
  // Both files are complete on disk before either replaces its target.
  fazOk = fazOk && std::fflush(faz.file()) == 0 && !std::ferror(faz.file());
  ampOk = ampOk && std::fflush(amp.file()) == 0 && !std::ferror(amp.file());
  // Commits run .FAZ first, then .AMP, and only after both files were flushed without a stream
  // error.
  if (!fazOk || !faz.Commit()) {
    error.SetErrorString(WriteErrorText(fazPath));
    return false;
  }
  if (!ampOk || !amp.Commit()) {
    error.SetErrorString(WriteErrorText(ampPath));
    return false;
  }
  MarkDistributionFileAsNew(fazPath);
  MarkDistributionFileAsNew(ampPath);
  return true;
}

DistributionSumReader::~DistributionSumReader() {
  Close();
}

void DistributionSumReader::Close() {
  if (sin_) std::fclose(sin_);
  if (cos_) std::fclose(cos_);
  sin_ = cos_ = nullptr;
}

bool DistributionSumReader::Open(const std::string& sinPath, const std::string& cosPath,
                                 const FieldFileHeader& header, CKorLibError& error) {
  // Closing first makes a reader reopened for another pair drop its earlier files.
  Close();
  if (error.IsError()) return false;
  if (sinPath.empty() || cosPath.empty()) {
    error.SetError(kDistributionEmptyNameText);
    return false;
  }
  OpenedGrid sinFile;
  OpenedGrid cosFile;
  // If the second file fails, the first is closed, so the reader never keeps a half-open pair.
  if (!OpenGrid(sinPath, "rb", true, header.nX, header.nY, ReadErrorText(sinPath), sinFile, error))
    return false;
  if (!OpenGrid(cosPath, "rb", true, header.nX, header.nY, ReadErrorText(cosPath), cosFile,
                error)) {
    sinFile.Close();
    return false;
  }
  // From here the reader owns both FILE pointers; Close or the destructor releases them.
  sin_ = sinFile.file;
  cos_ = cosFile.file;
  sinOffset_ = sinFile.dataOffset;
  cosOffset_ = cosFile.dataOffset;
  nX_ = header.nX;
  sinPath_ = sinPath;
  cosPath_ = cosPath;
  return true;
}

bool DistributionSumReader::ReadRow(int row, double* cosSums, double* sinSums,
                                    CKorLibError& error) {
  if (error.IsError()) return false;
  // Both files share the grid and so one pitch: with nX = 3, row 2 lies 52 bytes past each file's
  // dataOffset.
  const int64_t pitch = row * RowPitch(nX_);
  const size_t count = static_cast<size_t>(nX_);
  // A reader that was never opened, or was closed, fails here with the .SIN read text.
  if (!sin_ || !SeekTo(sin_, sinOffset_ + pitch) ||
      std::fread(sinSums, sizeof(double), count, sin_) != count) {
    error.SetErrorString(ReadErrorText(sinPath_));
    return false;
  }
  if (!cos_ || !SeekTo(cos_, cosOffset_ + pitch) ||
      std::fread(cosSums, sizeof(double), count, cos_) != count) {
    error.SetErrorString(ReadErrorText(cosPath_));
    return false;
  }
  return true;
}

bool ReadDistributionHeader(const std::string& path, FieldFileHeader& header, CKorLibError& error) {
  if (error.IsError()) return false;
  bool notRegular = false;
  // A single attempt without retries; the header is read from the start and the file closed at
  // once.
  std::FILE* file = platform::OpenRegularFile(path, &notRegular);
  if (!file) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    error.SetErrorString(
        platform::FormatC("can't open data file {%s}: %s", path.c_str(), reason.c_str()));
    return false;
  }
  bool ok = ReadFieldFileHeader(file, header);
  std::fclose(file);
  if (!ok) error.SetError(kFieldFileBadHeaderText);
  return ok;
}

bool ReadDistributionArrays(const std::string& ampPath, const std::string& fazPath, int nX, int nY,
                            std::vector<double>& amplitude, std::vector<double>& phase,
                            CKorLibError& error) {
  // Emptying and releasing the outputs up front means any early return leaves them empty.
  amplitude.clear();
  amplitude.shrink_to_fit();
  phase.clear();
  phase.shrink_to_fit();
  if (error.IsError()) return false;
  OpenedGrid ampFile;
  OpenedGrid fazFile;
  // No retries here; an open failure names the file and the reason.
  if (!OpenGrid(ampPath, "rb", false, nX, nY, "when read Amplit. data file", ampFile, error))
    return false;
  if (!OpenGrid(fazPath, "rb", false, nX, nY, "when read Faza data file", fazFile, error)) {
    ampFile.Close();
    return false;
  }
  // The grid fits in the files (checked above), so cells is a real size.
  const int64_t cells = static_cast<int64_t>(nX) * nY;
  // Example: nX = nY = 1000 gives 1,000,000 cells and 16,000,000 bytes for both arrays together.
  const uint64_t bytes = static_cast<uint64_t>(cells) * 2 * sizeof(double);
  bool ok = true;
  // Too little memory, or a failed allocation, leaves both arrays empty; the row loop is then
  // skipped and the result stays true, which tells callers to read single values instead.
  if (bytes <= platform::AvailableMemoryBytes()) {
    try {
      amplitude.resize(static_cast<size_t>(cells));
      phase.resize(static_cast<size_t>(cells));
    } catch (const std::bad_alloc&) {
      // Assigning empty vectors also frees an amplitude buffer allocated before phase's allocation
      // failed.
      amplitude = {};
      phase = {};
    }
  }
  for (int j = 0; ok && !amplitude.empty() && j < nY; ++j) {
    const int64_t pitch = j * RowPitch(nX);
    // Row j lands at cell j·nX, so cell (i, j) is at j·nX + i.
    double* fazRow = phase.data() + static_cast<int64_t>(j) * nX;
    double* ampRow = amplitude.data() + static_cast<int64_t>(j) * nX;
    // The .FAZ row is read before the .AMP row, and the error text names whichever file failed.
    if (!SeekTo(fazFile.file, fazFile.dataOffset + pitch) ||
        std::fread(fazRow, sizeof(double), static_cast<size_t>(nX), fazFile.file) !=
            static_cast<size_t>(nX)) {
      error.SetError("when read Faza data file");
      ok = false;
    } else if (!SeekTo(ampFile.file, ampFile.dataOffset + pitch) ||
               std::fread(ampRow, sizeof(double), static_cast<size_t>(nX), ampFile.file) !=
                   static_cast<size_t>(nX)) {
      error.SetError("when read Amplit. data file");
      ok = false;
    }
  }
  ampFile.Close();
  fazFile.Close();
  return ok;
}

bool ReadDistributionValueAt(const std::string& ampPath, const std::string& fazPath, int nX, int nY,
                             int i, int j, double& amplitude, double& phase, CKorLibError& error) {
  amplitude = 0.0;
  phase = 0.0;
  if (error.IsError()) return false;
  OpenedGrid ampFile;
  OpenedGrid fazFile;
  if (!OpenGrid(ampPath, "rb", false, nX, nY, "when read Amplit. data file", ampFile, error))
    return false;
  if (!OpenGrid(fazPath, "rb", false, nX, nY, "when read Faza data file", fazFile, error)) {
    ampFile.Close();
    return false;
  }
  bool ok = true;
  // A node outside the grid skips both reads, leaving 0 and 0 with a true result.
  if (i >= 0 && i < nX && j >= 0 && j < nY) {
    // Example: nX = 3, i = 2, j = 1 gives 26 + 16 = 42 bytes past dataOffset.
    const int64_t at = j * RowPitch(nX) + i * kValueBytes;
    if (!SeekTo(fazFile.file, fazFile.dataOffset + at) ||
        std::fread(&phase, sizeof phase, 1, fazFile.file) != 1) {
      error.SetError("when read Faza data file");
      ok = false;
    } else if (!SeekTo(ampFile.file, ampFile.dataOffset + at) ||
               std::fread(&amplitude, sizeof amplitude, 1, ampFile.file) != 1) {
      error.SetError("when read Amplit. data file");
      ok = false;
    }
  }
  ampFile.Close();
  fazFile.Close();
  return ok;
}

}  // namespace kor
