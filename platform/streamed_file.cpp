#include "platform/streamed_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/broken_pipe_signal.h"

namespace platform {
namespace {

// The stream of a device or FIFO: stdio's buffer, written without SIGPIPE.
ssize_t WriteDirect(void* cookie, const char* data, size_t size) {
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
  // A failure is 0 bytes for the stream, which then holds its error flag.
  return WriteAllWithoutBrokenPipeSignal(fd, data, size) ? static_cast<ssize_t>(size) : 0;
}

int CloseDirect(void* cookie) {
  return close(static_cast<int>(reinterpret_cast<intptr_t>(cookie)));
}

std::FILE* DirectStream(int fd) {
  cookie_io_functions_t functions{};
  functions.write = WriteDirect;
  functions.close = CloseDirect;
  std::FILE* file = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", functions);
  if (!file) {
    const int saved = errno;
    close(fd);
    errno = saved;
  }
  return file;
}

// A regular file (or none yet) at target: opened without blocking, locked,
// then truncated. -1 with errno set; EAGAIN when another kind of file took
// the name meanwhile.
int OpenRegular(const std::string& target, bool append, StreamedOpenFailure& failure) {
  const int fd =
      open(target.c_str(),
           O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
  if (fd < 0) return -1;
  struct stat st {};
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EAGAIN;
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    failure.heldElsewhere = error == EWOULDBLOCK;
  } else if (!append && ftruncate(fd, 0) != 0) {
    error = errno;
  }
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::FILE* OpenStreamedForWriting(const std::string& path, const ProgramFile& file, bool append,
                                  StreamedOpenFailure* failure) {
  StreamedOpenFailure own;
  StreamedOpenFailure& why = failure ? *failure : own;
  why = StreamedOpenFailure();
  if (file.rule != FileRule::kStreamed) {
    errno = EPERM;
    return nullptr;
  }
  // A name whose kind changes between the look and the open is looked at
  // again, a few times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string target = FollowLinks(path);
    struct stat existing {};
    const bool exists = lstat(target.c_str(), &existing) == 0;
    int fd = -1;
    switch (ClassifyWriteTarget(exists ? &existing : nullptr, true)) {
      case WriteTargetKind::kRefused:
        why.refusal = WriteRefusal::kNotRegular;
        return nullptr;
      case WriteTargetKind::kDirect:
        fd = OpenDirectTarget(target, &why.refusal);
        if (fd >= 0) return DirectStream(fd);
        break;
      case WriteTargetKind::kFile:
        fd = OpenRegular(target, append, why);
        if (fd >= 0) {
          std::FILE* file = fdopen(fd, append ? "ab" : "wb");
          if (!file) {
            const int saved = errno;
            close(fd);
            errno = saved;
          }
          return file;
        }
        break;
    }
    if (errno != EAGAIN || why.refusal != WriteRefusal::kNone) return nullptr;
  }
  return nullptr;
}

}  // namespace platform
