#include "foundation/smatrix/smatrix_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <system_error>
#include <vector>

#include "foundation/smatrix/smatrix_file_layout.h"
#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_file_whole.h"
#include "foundation/smatrix/smatrix_file_writer.h"
#include "foundation/smatrix/smatrix_library_state.h"
#include "foundation/smatrix/smatrix_merge.h"
#include "platform/c_locale.h"
#include "platform/system_reason.h"
#include "platform/write_target.h"

namespace kor {

namespace {

// A file of one record holding the column: port table P = 0 with the
// producer name and the S-matrix file name, n inputs of one mode each, every
// element not computed except the column.
struct SingleColumnFile {
  std::string producerName = kSMatrixPortProducerName;
  std::string fileName;
  SMatrixPortRecord port;
  SMatrixRecordHead head{};
  std::vector<std::complex<double>> matrix;
  double frequency = 0;

  SingleColumnFile(int column, const std::string& name, const std::complex<double>* values,
                   double frequencyHz, int n)
      : fileName(ClipSMatrixName(name)) {
    port.firstName = producerName.data();
    port.secondName = fileName.data();
    head.inputCount = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) head.modeCount[i] = 1;
    head.dimension = static_cast<int16_t>(n);
    matrix.assign(static_cast<size_t>(n) * n, {kSMatrixNotComputed, kSMatrixNotComputed});
    for (int l = 0; l < n; ++l) matrix[static_cast<size_t>(l) * n + column - 1] = values[l];
    // The frequency goes through the GHz grid of the library state, exactly
    // as files of this format have always received it.
    SetFrequencyGrid(frequencyHz * 1e-9, 0, 1);
    if (GetFrequencyUnitFactor(GetFrequencyUnitIndex()) != 1000000000)
      SetFrequencyAt(frequencyHz, 0);
    SetFrequencyIndex(0);
    frequency = GetCurrentFrequency();
  }
  std::vector<SMatrixRecordView> records() const { return {{frequency, &head, matrix.data()}}; }
};

bool IsNonEmptyFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// A name the writer refuses by the rule of every result: a folder, block
// device or socket, or a FIFO that nobody reads (the write failed with ENXIO).
bool IsRefusedKind(const std::string& path, int error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  if (platform::ClassifyWriteTarget(&info, true) == platform::WriteTargetKind::kRefused)
    return true;
  return S_ISFIFO(info.st_mode) && error == ENXIO;
}

bool IsSingleModeRecord(const SMatrixRecordHead& head, int n) {
  if (head.inputCount != n || head.dimension < n) return false;
  for (int i = 0; i < n; ++i)
    if (head.modeCount[i] != 1) return false;
  return true;
}

}  // namespace

int StoreSMatrixColumn(int column, const std::string& fileName, const std::complex<double>* values,
                       double frequencyHz, int n, std::string* failure) {
  auto fail = [failure](int result, const std::string& text) {
    if (failure) *failure = text;
    return result;
  };
  // A failed write leaves its errno; anything else says what it is.
  auto written = [&](int result) {
    if (result == 0) return 0;
    const int error = errno;
    if (IsRefusedKind(fileName, error)) return fail(result, "not a regular file");
    return fail(result, error != 0 ? platform::SystemReason(error) : "write failed");
  };
  if (n < 1 || n > kSMatrixMaxInputs || column < 1 || column > n || !values)
    return fail(-1, "bad column or input count");
  if (frequencyHz == 0 || !std::isfinite(frequencyHz)) return fail(-1, "bad frequency");

  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  SMatrixFileLock fileLock;
  fileLock.Acquire(fileName);
  SingleColumnFile single(column, fileName, values, frequencyHz, n);

  SMatrixFileContents file;
  if (file.Read(fileName) != 0) {
    // Never destroy what cannot be read.
    if (IsNonEmptyFile(fileName)) return fail(-2, "not an S-matrix file");
    errno = 0;
    const int result = written(RewriteSMatrixFile(fileName, &single.port, 0, single.records()));
    if (result != 0) fileLock.RemoveIfCreatedAndEmpty(platform::files::kSMatrix);
    return result;
  }
  // A file that reads but holds bytes of no record read would lose them.
  if (!IsWholeSMatrixFile(fileName)) return fail(-2, "not an S-matrix file");

  bool matched = false;
  bool incompatible = false;
  for (int j = 0; j < file.recordCount(); ++j) {
    const double recordFrequency = file.frequency(j);
    const SMatrixRecordHead& head = file.head(j);
    if (!(std::fabs((recordFrequency - frequencyHz) / frequencyHz) < 1e-15) ||
        head.inputCount < column)
      continue;
    matched = true;
    if (!IsSingleModeRecord(head, n)) {
      incompatible = true;
      continue;
    }
    if (incompatible) continue;
    std::complex<double>* matrix = file.matrix(j);
    for (int l = 0; l < n; ++l)
      matrix[static_cast<size_t>(l) * head.dimension + column - 1] = values[l];
  }
  if (incompatible)
    return fail(-1, "its record at this frequency has another number of inputs or modes");
  errno = 0;
  if (matched)
    return written(
        RewriteSMatrixFile(fileName, file.ports(), file.portIndexMax(), RecordViewsOf(file)));
  int otherFrequencies = 0;
  for (int j = 0; j < file.recordCount(); ++j)
    otherFrequencies += file.frequency(j) != 0 && file.frequency(j) != single.frequency ? 1 : 0;
  if (otherFrequencies >= kSMatrixFrequencyTableSize - 1)
    return fail(-1, platform::FormatC("already holds %d frequencies", otherFrequencies));
  if (ComparePortTables(file.ports(), file.portIndexMax(), &single.port, 0) != 0)
    return fail(-1, "its port table differs");
  return written(MergeRecordsIntoSMatrixFile(fileName, file, &single.port, 0, single.records()));
}

}  // namespace kor
