#pragma once
// Writes to a console whose reader may stall for ever (a `| tee` on a hung
// file system, a stopped pager, a pipe nobody reads): a write waits for room
// as long as the reader takes bytes, and what is left once nothing has been
// taken for the stall limit is dropped. From then on the console counts as
// stalled: a write goes only as far as there is room at once, until the
// reader takes bytes again. A console that is slow but read loses nothing,
// and no caller waits on one that is stalled for longer than the limit.
// Regular files and other devices are written as they are.

#include <sys/types.h>

#include <chrono>
#include <cstddef>

namespace platform {

class StallBoundedWriter {
 public:
  // fd stays the caller's; it may be a pipe, terminal, socket or file.
  StallBoundedWriter(int fd, std::chrono::milliseconds stallLimit);
  ~StallBoundedWriter();
  StallBoundedWriter(const StallBoundedWriter&) = delete;
  StallBoundedWriter& operator=(const StallBoundedWriter&) = delete;

  enum class Outcome {
    kWhole,    // every byte went
    kDropped,  // a reader that took nothing: the bytes from `taken` on were dropped
    kFailed,   // the write failed (the reader has gone, an error of the file)
  };
  struct Written {
    Outcome outcome;
    size_t taken;  // the bytes that went
  };

  // Writes the bytes without SIGPIPE.
  Written Write(const char* data, size_t size);
  // True after a drop, until a write finds room again.
  bool Stalled() const { return stalled_; }
  // False once the descriptor names another file than at the start (one
  // put in its place with dup2) or none.
  bool WritesTheSameFile() const;

 private:
  enum class Kind { kPlain, kOwnNonBlocking, kSocket, kPolled };
  // One attempt that never blocks: bytes written, 0 when there is no room,
  // -1 with errno on failure.
  long WriteSome(const char* data, size_t size);

  int fd_;
  std::chrono::milliseconds stallLimit_;
  Kind kind_ = Kind::kPlain;
  int own_ = -1;  // kOwnNonBlocking: a description of the same file of its own
  bool stalled_ = false;
  bool opened_ = false;  // the descriptor was open at the start
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace platform
