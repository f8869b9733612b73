#include "foundation/smatrix/smatrix_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "foundation/smatrix/smatrix_alloc.h"
#include "foundation/smatrix/smatrix_library_state.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/program_file_removal.h"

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

bool SMatrixFileLock::Acquire(const std::string& name) {
  Release();
  // The file a link names is the one rewritten and so the one to lock (an
  // exclusive create through a link that names no file yet would fail).
  const std::string path = platform::FollowLinks(name);
  path_ = path;
  for (;;) {
    created_ = false;
    // Without blocking: a FIFO at the name would wait for a writer.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      created_ = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat kind {};
    if (fstat(fd, &kind) == 0 && !S_ISREG(kind.st_mode)) {
      // A device or FIFO holds no S-matrix to merge, and a read end held
      // here would be the reader of a FIFO that nobody else reads.
      close(fd);
      return true;
    }
    int locked;
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    const auto held = platform::FileIdentity::OfDescriptor(fd);
    const auto named = platform::FileIdentity::OfName(path);
    if (locked == 0 && held && named && held->SameFileAs(*named)) {
      fd_ = fd;
      return true;
    }
    close(fd);
    if (locked != 0) return false;
    // Another writer renamed a new file over the path meanwhile: lock that one.
  }
}

void SMatrixFileLock::RemoveIfCreatedAndEmpty() {
  if (fd_ < 0 || !created_) return;
  const auto held = platform::FileIdentity::OfDescriptor(fd_);
  const auto named = platform::FileIdentity::OfName(path_);
  if (held && named && held->SameFileAs(*named) && named->size == 0)
    platform::RemoveProgramFile(path_, platform::files::kSMatrix);
}

void SMatrixFileLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  created_ = false;
}

int RewriteSMatrixFile(const std::string& path, const SMatrixPortRecord* ports, int portIndexMax,
                       const std::vector<SMatrixRecordView>& records) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  const int count = static_cast<int>(records.size());
  if (SetFrequencyCount(count) != 0) return -1;
  for (int j = 0; j < count; ++j) SetFrequencyAt(records[j].frequency, j);
  SetFrequencyIndex(count - 1);
  SetSMatrixLineCount(2 * portIndexMax + 7);
  return WriteSMatrixFileImage(path, EncodeSMatrixFile(ports, portIndexMax, records, count));
}

}  // namespace kor
