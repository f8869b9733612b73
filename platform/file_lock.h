#pragma once
// Advisory whole-file locks (flock) between processes; the streamed open
// (streamed_file.h) takes them, and so do the writers that read a file,
// change it and rename a new one over it (S-matrix files, profiles).

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/program_files.h"

namespace platform {

// True when another holder (a process, or another open of this process) has
// an exclusive flock on path; false when it is free or cannot be opened.
bool IsLockedElsewhere(const std::string& path);

// An exclusive flock on the file that path names while the lock is held.
// Since a rewrite renames a new file over the path, the lock is taken on the
// file currently there and checked to still be it after the wait. A missing
// file is created empty to carry the lock.
class RewriteLock {
 public:
  RewriteLock() = default;
  ~RewriteLock() { Release(); }
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;

  // Waits until the lock is held, at most waitLimit when one is given.
  // False when the file cannot be opened or created (the caller then
  // proceeds without it and fails at the write), or when another holder
  // kept it past the limit (errno EWOULDBLOCK). A device or FIFO at the
  // name takes no lock (true).
  bool Acquire(const std::string& path,
               std::optional<std::chrono::milliseconds> waitLimit = std::nullopt);
  // Removes the empty file that Acquire created when nothing replaced it.
  // Through the door, by file's row (program_files.h).
  void RemoveIfCreatedAndEmpty(const ProgramFile& file);
  // The door's own profile store: the profile rule's empty file.
  void RemoveIfCreatedAndEmpty();
  void Release();

 private:
  // Acquire made the file, and it is still there and empty.
  bool CreatedAndStillEmpty() const;

  int fd_ = -1;
  bool created_ = false;
  std::string path_;
};

}  // namespace platform
