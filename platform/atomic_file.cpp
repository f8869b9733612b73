#include "platform/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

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

void AtomicFileWriter::FailNextCommitForTest() {
  g_failNextCommit = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  Abort();
}

bool AtomicFileWriter::Open(const std::string& target) {
  Abort();
  target_ = target;
  std::string pattern = target + ".tmpXXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  file_ = fdopen(fd, "wb");
  if (!file_) {
    int saved = errno;
    close(fd);
    unlink(pattern.c_str());
    errno = saved;
    return false;
  }
  // mkstemp creates 0600; result files get the usual mode.
  fchmod(fd, 0666 & ~ProcessUmask());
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
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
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
