#pragma once
// Writing a file that a reader may open meanwhile, or whose rewrite could
// lose earlier results: the text goes to a temporary file in the same folder
// and is renamed over the target on Commit. Without a successful Commit the
// target stays byte-identical and the temporary file is removed.

#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // aborts when not committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file beside target ("wb"). False when it cannot
  // be created (errno kept).
  bool Open(const std::string& target);
  std::FILE* file() const { return file_; }
  // Flushes, checks every write, closes and renames over the target.
  // False on any failure; the target is then unchanged.
  bool Commit();
  // Closes and removes the temporary file; the target is untouched.
  void Abort();
  const std::string& temp_path() const { return temp_; }

  // Test hook: makes the next Commit of any writer fail as a failed write
  // would (so tests can prove that a failure keeps the old file).
  static void FailNextCommitForTest();

 private:
  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temp_;
};

// Opens writer on target, trying up to attempts times (at least once) and
// calling wait() between two attempts: the folder may be held briefly by
// another program. False when every attempt failed (errno of the last one
// kept).
template <class Wait>
bool OpenAtomicWithRetry(AtomicFileWriter& writer, const std::string& target, int attempts,
                         Wait&& wait) {
  for (int attempt = 1;; ++attempt) {
    if (writer.Open(target)) return true;
    if (attempt >= attempts) return false;
    const int saved = errno;
    wait();
    errno = saved;
  }
}

// Writes the whole of data to path through an AtomicFileWriter.
bool WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace platform
