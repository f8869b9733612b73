/*
 * Opens a path as a stdio stream, read-only or for update, only when the opened descriptor is a
 * regular file. The type is checked with fstat on the descriptor rather than on the name, so the
 * check and the stream refer to the same file. On each failure the descriptor is closed and errno
 * keeps the cause.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

std::FILE* OpenRegular(const std::string& path, bool* notRegular, bool update) {
  if (notRegular) *notRegular = false;
  const int fd =
      open(path.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    if (notRegular) *notRegular = true;
    // Callers tell a refused kind from an open failure by notRegular; errno is EISDIR for a folder
    // and EINVAL for any other kind.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  // Reads of a regular file never block; the flag only guarded the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, update ? "r+b" : "rb");
  if (!file) {
    const int saved = errno;
    close(fd);
    errno = saved;
  }
  return file;
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path, bool* notRegular) {
  return OpenRegular(path, notRegular, false);
}

std::FILE* OpenRegularFileForUpdate(const std::string& path, bool* notRegular) {
  return OpenRegular(path, notRegular, true);
}

}  // namespace platform
