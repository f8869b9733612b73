#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/program_file_removal.h"

namespace platform {
namespace {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// flock on fd, waiting without end or polling until the deadline.
int LockExclusive(int fd, Deadline deadline) {
  int locked;
  if (!deadline) {
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    return locked;
  }
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK &&
         std::chrono::steady_clock::now() < *deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return locked;
}

}  // namespace

bool IsLockedElsewhere(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

bool RewriteLock::Acquire(const std::string& name,
                          std::optional<std::chrono::milliseconds> waitLimit) {
  Release();
  // The file a link names is the one rewritten and so the one to lock (an
  // exclusive create through a link that names no file yet would fail).
  const std::string path = FollowLinks(name);
  path_ = path;
  Deadline deadline;
  if (waitLimit) deadline = std::chrono::steady_clock::now() + *waitLimit;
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
      // A device or FIFO holds nothing to merge, and a read end held here
      // would be the reader of a FIFO that nobody else reads.
      close(fd);
      return true;
    }
    const int locked = LockExclusive(fd, deadline);
    const int lockError = errno;
    const auto held = FileIdentity::OfDescriptor(fd);
    const auto named = FileIdentity::OfName(path);
    if (locked == 0 && held && named && held->SameFileAs(*named)) {
      fd_ = fd;
      return true;
    }
    close(fd);
    if (locked != 0) {
      errno = lockError;
      return false;
    }
    // Another writer renamed a new file over the path meanwhile: lock that one.
  }
}

bool RewriteLock::CreatedAndStillEmpty() const {
  if (fd_ < 0 || !created_) return false;
  const auto held = FileIdentity::OfDescriptor(fd_);
  const auto named = FileIdentity::OfName(path_);
  return held && named && held->SameFileAs(*named) && named->size == 0;
}

void RewriteLock::RemoveIfCreatedAndEmpty(const ProgramFile& file) {
  if (CreatedAndStillEmpty()) RemoveProgramFile(path_, file);
}

void RewriteLock::RemoveIfCreatedAndEmpty() {
  if (CreatedAndStillEmpty()) unlink(path_.c_str());
}

void RewriteLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  created_ = false;
}

}  // namespace platform
