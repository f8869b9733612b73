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
#include <cstring>
#include <ctime>

#include "platform/broken_pipe_signal.h"
#include "platform/file_owner.h"
#include "platform/program_file_removal.h"
#include "platform/system_reason.h"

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
  return prefix + kTemporaryMark;
}

bool IsTemporaryName(const std::string& name, const std::string& prefixStart) {
  constexpr size_t kUnique = 6;
  if (name.size() != prefixStart.size() + kUnique ||
      name.compare(0, prefixStart.size(), prefixStart) != 0)
    return false;
  for (size_t i = prefixStart.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

void AtomicFileWriter::FailNextCommitForTest() {
  g_failNextCommit = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  Abort();
}

bool AtomicFileWriter::Open(const std::string& target, const ProgramFile& file) {
  switch (file.rule) {
    case FileRule::kWriteFollow:
      return Open(target, Links::kFollow, Specials::kWriteInto);
    case FileRule::kWriteReplace:
      return Open(target, Links::kReplace, Specials::kWriteInto);
    case FileRule::kProfile:
      return Open(target, Links::kFollow, Specials::kRefuse);
    case FileRule::kRead:
    case FileRule::kStreamed:
      break;
  }
  Abort();
  refusal_ = Refusal::kNone;
  errno = EPERM;
  return false;
}

bool AtomicFileWriter::Open(const std::string& target, Links links, Specials specials) {
  Abort();
  refusal_ = Refusal::kNone;
  target_ = links == Links::kFollow ? FollowLinks(target) : target;
  // A name no directory entry can hold: the final rename would fail after
  // the whole text was written.
  const size_t slash = target_.rfind('/');
  if (target_.size() - (slash == std::string::npos ? 0 : slash + 1) > NAME_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  struct stat existing {};
  const bool exists = lstat(target_.c_str(), &existing) == 0;
  // Only a link left after following (a loop, a chain too long) or one to
  // be replaced is renamed over itself; its file is never examined.
  const bool link = exists && S_ISLNK(existing.st_mode);
  switch (ClassifyWriteTarget(exists ? &existing : nullptr,
                              links == Links::kFollow && specials == Specials::kWriteInto)) {
    case WriteTargetKind::kDirect:
      return OpenDirect();
    case WriteTargetKind::kRefused:
      refusal_ = Refusal::kNotRegular;
      return false;
    case WriteTargetKind::kFile:
      break;
  }
  const bool regular = exists && !link;
  // A file removed to be written anew hands on its mode, owner and group.
  const std::optional<KeptFileIdentity> kept = TakeKeptIdentity(target_);
  if (!exists && kept) {
    existing.st_mode = S_IFREG | kept->mode;
    existing.st_uid = kept->owner;
    existing.st_gid = kept->group;
  }
  const bool keepsIdentity = regular || (!exists && kept);
  // An existing target keeps its mode; one the user made read-only is
  // refused as a direct write would be.
  if (regular && access(target_.c_str(), W_OK) != 0) return false;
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
  // A replaced file keeps its owner, group and mode; mkstemp creates 0600,
  // new result files get the usual mode.
  if (keepsIdentity)
    GiveOwnerAndMode(fd, existing);
  else
    fchmod(fd, 0666 & ~ProcessUmask());
  temp_ = pattern;
  return true;
}

bool AtomicFileWriter::OpenDirect() {
  const int fd = OpenDirectTarget(target_, &refusal_);
  if (fd < 0) return false;
  file_ = open_memstream(&buffer_, &bufferSize_);
  if (!file_) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return false;
  }
  direct_ = fd;
  return true;
}

bool AtomicFileWriter::CloseStream() {
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  // The test hook fails as a failed write does, errno included.
  const bool failedForTest = g_failNextCommit.exchange(false);
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (failedForTest) errno = EIO;
  return ok && !failedForTest;
}

bool AtomicFileWriter::CommitDirect() {
  bool ok = CloseStream();
  int saved = 0;
  if (ok && !WriteAllWithoutBrokenPipeSignal(direct_, buffer_, bufferSize_)) {
    saved = errno;
    ok = false;
  }
  if (close(direct_) != 0 && ok) {
    saved = errno;
    ok = false;
  }
  direct_ = -1;
  std::free(buffer_);
  buffer_ = nullptr;
  bufferSize_ = 0;
  if (!ok && saved != 0) errno = saved;
  return ok;
}

bool AtomicFileWriter::Close() {
  if (closed_) return true;
  if (!file_ || direct_ >= 0) return false;
  if (CloseStream()) {
    closed_ = true;
    return true;
  }
  const int saved = errno;
  unlink(temp_.c_str());
  temp_.clear();
  errno = saved;
  return false;
}

bool AtomicFileWriter::Commit() {
  if (!file_ && !closed_) return false;
  if (direct_ >= 0) return CommitDirect();
  const bool ok = closed_ || CloseStream();
  closed_ = false;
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
  closed_ = false;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (direct_ >= 0) {
    close(direct_);
    direct_ = -1;
  }
  std::free(buffer_);
  buffer_ = nullptr;
  bufferSize_ = 0;
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
  errno = saved;
}

std::string AtomicFileWriter::FailureText(int errorNumber) const {
  if (refusal_ != Refusal::kNone) return WriteRefusalText(refusal_);
  return SystemReason(errorNumber);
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
    if (!IsTemporaryName(name, start)) continue;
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

bool WriteFileAtomically(const std::string& path, const std::string& data,
                         const ProgramFile& file) {
  AtomicFileWriter writer;
  if (!writer.Open(path, file)) return false;
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), writer.file()) != data.size()) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

}  // namespace platform
