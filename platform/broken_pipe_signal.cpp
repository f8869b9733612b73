#include "platform/broken_pipe_signal.h"

#include <pthread.h>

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
    while (sigtimedwait(&pipe_, nullptr, &noWait) == -1 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform
