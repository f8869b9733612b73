#pragma once
// Writing to a pipe whose reader has gone raises SIGPIPE, whose default
// action ends the process: a console line or a result written into a FIFO
// must never end a calculation.

#include <csignal>
#include <cstddef>

namespace platform {

// While it lives, the calling thread has SIGPIPE blocked; a SIGPIPE that a
// failed write raised meanwhile is taken away before the mask is restored.
class ScopedBrokenPipeSignalBlock {
 public:
  ScopedBrokenPipeSignalBlock();
  ~ScopedBrokenPipeSignalBlock();
  ScopedBrokenPipeSignalBlock(const ScopedBrokenPipeSignalBlock&) = delete;
  ScopedBrokenPipeSignalBlock& operator=(const ScopedBrokenPipeSignalBlock&) = delete;
  // Called after a write failed with EPIPE.
  void NoteBrokenPipe() { brokenPipe_ = true; }

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool pendingBefore_ = false;
  bool brokenPipe_ = false;
};

// Writes all size bytes of data to fd with SIGPIPE blocked, again after an
// interrupted write. False, with errno set, when a write failed (EPIPE: the
// reader has gone).
bool WriteAllWithoutBrokenPipeSignal(int fd, const char* data, size_t size);

}  // namespace platform
