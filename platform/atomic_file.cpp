#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {
std::atomic<bool> g_failNextCommit{false};

// The process's file-creation mask, read without changing it (umask() would
// briefly leave other threads' new files world-writable).
mode_t ProcessUmask() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  unsigned mask = 022;
  if (f) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    }
    std::fclose(f);
  }
  return static_cast<mode_t>(mask);
}

}  // namespace

std::string FollowLinks(const std::string& target) {
  std::string path = target;
  // As many links as the system itself follows before it gives up.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return path;
    link.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return path;
}

std::string TemporaryPrefix(const std::string& target) {
  // The temporary name is the target's name, cut so that name plus suffix
  // fit in one directory entry: every target that can exist can be written.
  const size_t slash = target.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t nameLimit = NAME_MAX - kTemporarySuffixLength;
  std::string prefix = target;
  if (target.size() - nameStart > nameLimit) prefix.resize(nameStart + nameLimit);
  return prefix + ".tmp";
}

void AtomicFileWriter::FailNextCommitForTest() {
  g_failNextCommit = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  Abort();
}

bool AtomicFileWriter::Open(const std::string& target) {
  Abort();
  target_ = FollowLinks(target);
  // An existing target keeps its mode; one the user made read-only is
  // refused as a direct write would be.
  struct stat existing {};
  const bool exists = stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  if (exists && access(target_.c_str(), W_OK) != 0) return false;
  std::string pattern = TemporaryPrefix(target_) + "XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  // Held while the file is written: RemoveStaleTemporaries passes it over.
  flock(fd, LOCK_EX);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    int saved = errno;
    close(fd);
    unlink(pattern.c_str());
    errno = saved;
    return false;
  }
  // mkstemp creates 0600; result files get the usual mode.
  fchmod(fd, exists ? (existing.st_mode & 07777) : (0666 & ~ProcessUmask()));
  temp_ = pattern;
  return true;
}

bool AtomicFileWriter::Commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  if (g_failNextCommit.exchange(false)) ok = false;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  int saved = errno;
  unlink(temp_.c_str());
  temp_.clear();
  errno = saved;
  return false;
}

void AtomicFileWriter::Abort() {
  const int saved = errno;  // the caller reports the failure that led here
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
  errno = saved;
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = TemporaryPrefix(FollowLinks(target));
  const size_t slash = prefix.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
  const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
    const std::string path = (slash == std::string::npos ? "" : folder) + name;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A writer holds its lock from the moment after creation: only an
    // unlocked file that has not changed for a while is a leftover.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTemporarySeconds &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
  AtomicFileWriter writer;
  if (!writer.Open(path)) return false;
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), writer.file()) != data.size()) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

}  // namespace platform
