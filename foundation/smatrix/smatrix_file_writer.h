#pragma once
// Writing S-matrix files safely. A rewrite goes to a temporary file beside
// the target and is renamed over it, so a failure leaves the old file as it
// was; writers in different processes take an advisory lock on the target
// for the whole read-modify-write.

#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_layout.h"

namespace kor {

// Writes bytes as the whole file at path (temporary file + rename).
// 0 on success; -1 on any failure (reporter code 2300), the old file then
// unchanged and no temporary file left.
int WriteSMatrixFileImage(const std::string& path, const std::string& bytes);

// An exclusive flock on the file that path names while the lock is held.
// Since a rewrite renames a new file over the path, the lock is taken on the
// file currently there and checked to still be it after the wait. A missing
// file is created empty to carry the lock.
class SMatrixFileLock {
 public:
  SMatrixFileLock() = default;
  ~SMatrixFileLock() { Release(); }
  SMatrixFileLock(const SMatrixFileLock&) = delete;
  SMatrixFileLock& operator=(const SMatrixFileLock&) = delete;

  // Blocks until the lock is held. False when the file cannot be opened or
  // created (the caller then proceeds without it and fails at the write).
  // A device or FIFO at the name takes no lock (true).
  bool Acquire(const std::string& path);
  // Removes the empty file that Acquire created when nothing replaced it.
  void RemoveIfCreatedAndEmpty();
  void Release();

 private:
  int fd_ = -1;
  bool created_ = false;
  std::string path_;
};

// Rewrites the whole file at path with these records in order (K = M =
// records.size(), at most kSMatrixFrequencyTableSize) and the given port
// table, as the library's writing sequence would, and leaves the library
// state as that sequence leaves it. 0 or -1; on -1 the old file is unchanged.
int RewriteSMatrixFile(const std::string& path, const SMatrixPortRecord* ports, int portIndexMax,
                       const std::vector<SMatrixRecordView>& records);

}  // namespace kor
