/*
 * The constructor sorts the descriptor once into a kind, and that kind decides how WriteSome makes
 * a single attempt that never blocks. Write repeats those attempts and times how long no byte has
 * been taken. It sets stalled_, which is kept across calls and makes later full buffers drop at
 * once instead of waiting. The device and inode recorded at construction let the owner notice that
 * the descriptor now names another file.
 */
#include "platform/stall_bounded_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/broken_pipe_signal.h"

namespace platform {

StallBoundedWriter::StallBoundedWriter(int fd, std::chrono::milliseconds stallLimit)
    : fd_(fd), stallLimit_(stallLimit) {
  struct stat st {};
  // When fstat fails, opened_ stays false and kind_ stays kPlain, so writes go straight to fd.
  if (fstat(fd, &st) != 0) return;
  opened_ = true;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  if (S_ISSOCK(st.st_mode)) {
    kind_ = Kind::kSocket;
    return;
  }
  // Only FIFOs and terminals get a path that never blocks; regular files and other character
  // devices stay kPlain.
  if (!S_ISFIFO(st.st_mode) && !(S_ISCHR(st.st_mode) && isatty(fd))) return;
  // The descriptor's own description is shared with the processes that
  // handed it over: its flags stay as they are. A description of the same
  // pipe or terminal of this writer's own can be non-blocking.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // Opening through /proc gives a new open file description, so O_NONBLOCK here leaves the
  // caller's description blocking. When the open fails, the kind falls back to polling before each
  // write.
  own_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  kind_ = own_ >= 0 ? Kind::kOwnNonBlocking : Kind::kPolled;
}

StallBoundedWriter::~StallBoundedWriter() {
  if (own_ >= 0) close(own_);
}

bool StallBoundedWriter::WritesTheSameFile() const {
  struct stat st {};
  // A descriptor that fstat cannot read counts as the same file only when it could not be read at
  // construction either.
  if (fstat(fd_, &st) != 0) return !opened_;
  return opened_ && st.st_dev == device_ && st.st_ino == inode_;
}

long StallBoundedWriter::WriteSome(const char* data, size_t size) {
  ssize_t n = -1;
  switch (kind_) {
    case Kind::kOwnNonBlocking:
      n = write(own_, data, size);
      break;
    case Kind::kSocket:
      n = send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      break;
    case Kind::kPolled: {
      // Room for PIPE_BUF bytes is what a writable pipe guarantees.
      pollfd ready{fd_, POLLOUT, 0};
      // The poll has a zero timeout; no readiness is reported as 0, meaning no room.
      if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLOUT | POLLERR | POLLHUP))) return 0;
      // Limiting the write to PIPE_BUF keeps this write on the blocking shared description from
      // waiting.
      n = write(fd_, data, size < PIPE_BUF ? size : PIPE_BUF);
      break;
    }
    case Kind::kPlain:
      n = write(fd_, data, size);
      break;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  // A write that takes nothing from a non-empty buffer would make Write loop for ever, so it
  // becomes an EIO failure.
  if (n == 0 && size > 0) {
    errno = EIO;
    return -1;
  }
  return n;
}

StallBoundedWriter::Written StallBoundedWriter::Write(const char* data, size_t size) {
  if (kind_ == Kind::kPlain) {
    if (WriteAllWithoutBrokenPipeSignal(fd_, data, size)) return {Outcome::kWhole, size};
    return {Outcome::kFailed, 0};
  }
  ScopedBrokenPipeSignalBlock noBrokenPipeSignal;
  using Clock = std::chrono::steady_clock;
  // The limit is counted from the last byte taken, not from the start of the call. A reader that
  // takes a byte every half second under a one-second limit keeps the write going.
  Clock::time_point lastTaken = Clock::now();
  size_t taken = 0;
  while (taken < size) {
    const long n = WriteSome(data + taken, size - taken);
    if (n > 0) {
      taken += static_cast<size_t>(n);
      stalled_ = false;
      lastTaken = Clock::now();
      continue;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) noBrokenPipeSignal.NoteBrokenPipe();
      return {Outcome::kFailed, taken};
    }
    // No room: wait for the reader, unless it is known to have stalled.
    if (stalled_) return {Outcome::kDropped, taken};
    // The remainder is truncated to whole milliseconds: after 400.7 ms of a 1000 ms limit, left is
    // 599 and poll waits 600 ms, so it does not wake just short of the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        stallLimit_ - (Clock::now() - lastTaken));
    if (left.count() <= 0) {
      stalled_ = true;
      return {Outcome::kDropped, taken};
    }
    pollfd room{kind_ == Kind::kOwnNonBlocking ? own_ : fd_, POLLOUT, 0};
    // poll's result is not checked, because the next WriteSome reports the room, the error or
    // another full buffer.
    poll(&room, 1, static_cast<int>(left.count()) + 1);
  }
  return {Outcome::kWhole, taken};
}

}  // namespace platform
