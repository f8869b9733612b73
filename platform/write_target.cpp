#include "platform/write_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

const char* WriteRefusalText(WriteRefusal refusal) {
  switch (refusal) {
    case WriteRefusal::kNotRegular:
      return "not a regular file";
    case WriteRefusal::kFifoNoReader:
      return "not a regular file (a FIFO that nobody reads)";
    case WriteRefusal::kNone:
      break;
  }
  return "";
}

WriteTargetKind ClassifyWriteTarget(const struct stat* st, bool directAllowed) {
  if (!st || S_ISREG(st->st_mode) || S_ISLNK(st->st_mode)) return WriteTargetKind::kFile;
  if (directAllowed && (S_ISCHR(st->st_mode) || S_ISFIFO(st->st_mode)))
    return WriteTargetKind::kDirect;
  errno = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
  return WriteTargetKind::kRefused;
}

int OpenDirectTarget(const std::string& path, WriteRefusal* refusal) {
  // Without blocking: a FIFO with no reader fails at once (ENXIO) instead
  // of waiting for one.
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO && refusal) *refusal = WriteRefusal::kFifoNoReader;
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // Replaced by another kind of file since it was examined: tried again.
    close(fd);
    errno = EAGAIN;
    return -1;
  }
  // The reader takes the text at its own pace.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace platform
