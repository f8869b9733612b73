/*
 * Blocks SIGPIPE on the calling thread for a whole write loop, then withdraws a SIGPIPE that the
 * loop itself raised before the old mask comes back. The constructor records whether a SIGPIPE was
 * already pending. WriteAllWithoutBrokenPipeSignal calls NoteBrokenPipe on EPIPE. The destructor
 * takes one SIGPIPE only when both hold: EPIPE was seen, and none was pending before.
 */
#include "platform/broken_pipe_signal.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

ScopedBrokenPipeSignalBlock::ScopedBrokenPipeSignalBlock() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
}

ScopedBrokenPipeSignalBlock::~ScopedBrokenPipeSignalBlock() {
  if (brokenPipe_ && !pendingBefore_) {
    const timespec noWait{};
    // A zero timeout makes sigtimedwait take a pending SIGPIPE without waiting. It is retried only
    // when interrupted.
    while (sigtimedwait(&pipe_, nullptr, &noWait) == -1 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool WriteAllWithoutBrokenPipeSignal(int fd, const char* data, size_t size) {
  ScopedBrokenPipeSignalBlock noBrokenPipeSignal;
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno == EPIPE) noBrokenPipeSignal.NoteBrokenPipe();
      // A write that took no bytes also fails, with errno set to EIO so the caller never sees a
      // stale errno.
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

}  // namespace platform
