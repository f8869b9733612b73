#pragma once
// Writing to a pipe whose reader has gone raises SIGPIPE, whose default
// action ends the process: a console line or a result written into a FIFO
// must never end a calculation.

#include <csignal>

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

}  // namespace platform
