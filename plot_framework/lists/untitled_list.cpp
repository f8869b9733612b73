#include "plot_framework/lists/untitled_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kor {

namespace {
// A folder holding this many untitled lists is left alone: no name is
// searched for further.
constexpr int kMaxCandidates = 10000;

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}
}  // namespace

std::string UntitledListCandidate(const std::string& firstPath, int index) {
  if (index == 0) return firstPath;
  const size_t slash = firstPath.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t digits = firstPath.size();
  while (digits > nameStart && firstPath[digits - 1] >= '0' && firstPath[digits - 1] <= '9')
    --digits;
  const std::string number = firstPath.substr(digits);
  // A number too long to count up from is kept, and the count appended.
  if (number.empty() || number.size() > 9) return firstPath + std::to_string(index + 1);
  return firstPath.substr(0, digits) + std::to_string(std::stol(number) + index);
}

bool CreateUntitledList(const std::string& firstPath, const std::string& text, std::string& path,
                        bool& writeFailed) {
  writeFailed = false;
  path = firstPath;
  for (int index = 0; index < kMaxCandidates; ++index) {
    const std::string candidate = UntitledListCandidate(firstPath, index);
    // O_EXCL: anything at the name, a dangling link too, is left as it is.
    const int fd =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    path = candidate;
    struct stat made {};
    const bool written = WriteAll(fd, text) && fstat(fd, &made) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed) return true;
    // Only the file this call made goes again.
    struct stat now {};
    if (lstat(candidate.c_str(), &now) == 0 && now.st_dev == made.st_dev &&
        now.st_ino == made.st_ino)
      unlink(candidate.c_str());
    writeFailed = true;
    return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace kor
