/*
 * Writes a prepared byte image of an S-matrix file through platform::AtomicFileWriter.
 * RewriteSMatrixFile first sets the library's frequency table, current index and line count, then
 * encodes the records with an index exactly as large as the record count.
 */
#include "foundation/smatrix/smatrix_file_writer.h"

#include <cerrno>
#include <cstdio>

#include "foundation/smatrix/smatrix_alloc.h"
#include "foundation/smatrix/smatrix_library_state.h"
#include "platform/atomic_file.h"

namespace kor {

int WriteSMatrixFileImage(const std::string& path, const std::string& bytes) {
  SmtTrace("Wrt.Scatt.Mt.");
  platform::AtomicFileWriter writer;
  bool ok = writer.Open(path, platform::files::kSMatrix);
  if (ok) ok = std::fwrite(bytes.data(), 1, bytes.size(), writer.file()) == bytes.size();
  if (ok) ok = writer.Commit();
  if (!ok) {
    writer.Abort();
    const int saved = errno;  // the caller names the reason
    SmtReportError(2300, path.c_str());
    errno = saved;
    return -1;
  }
  return 0;
}

int RewriteSMatrixFile(const std::string& path, const SMatrixPortRecord* ports, int portIndexMax,
                       const std::vector<SMatrixRecordView>& records) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  const int count = static_cast<int>(records.size());
  // A count of 0 or above 100 fails here, before anything is written.
  if (SetFrequencyCount(count) != 0) return -1;
  for (int j = 0; j < count; ++j) SetFrequencyAt(records[j].frequency, j);
  // The current index is left at the last record.
  SetFrequencyIndex(count - 1);
  SetSMatrixLineCount(2 * portIndexMax + 7);
  return WriteSMatrixFileImage(path, EncodeSMatrixFile(ports, portIndexMax, records, count));
}

}  // namespace kor
