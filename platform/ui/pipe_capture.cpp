/*
 * Open makes a close-on-exec pipe, names its writing end by a /proc/self/fd path and starts a
 * thread that drains the reading end into memory until every writer has closed it. Finish closes
 * our own writing end, joins that thread and swaps out the bytes together with the first errno
 * that lost some of them. The destructor runs Finish, so the thread is joined even when no caller
 * finishes.
 */
#include "platform/ui/pipe_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace platform::ui {

PipeCapture::~PipeCapture() {
  std::string ignored;
  Finish(ignored);
}

bool PipeCapture::Open() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  read_ = ends[0];
  write_ = ends[1];
  name_ = "/proc/self/fd/" + std::to_string(write_);
  try {
    drain_ = std::thread(&PipeCapture::Drain, this);
  } catch (const std::system_error& error) {
    close(read_);
    close(write_);
    read_ = write_ = -1;
    // Open's caller reads errno, so the thread's failure code is put there.
    errno = error.code().value();
    return false;
  }
  return true;
}

void PipeCapture::Drain() {
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(read_, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // A writer then fails at once (EPIPE) instead of waiting for good.
      error_ = errno;
      break;
    }
    if (error_ != 0) continue;  // the rest is read only to let the writer end
    try {
      bytes_.append(chunk, static_cast<size_t>(got));
    } catch (const std::bad_alloc&) {
      error_ = ENOMEM;
      bytes_.clear();
      bytes_.shrink_to_fit();
    }
  }
  close(read_);
  read_ = -1;
}

int PipeCapture::Finish(std::string& bytes) {
  if (write_ >= 0) {
    close(write_);
    write_ = -1;
  }
  // Drain ends only after every writer has closed, so join waits for the last writer too.
  if (drain_.joinable()) drain_.join();
  bytes.swap(bytes_);
  bytes_.clear();
  return error_;
}

}  // namespace platform::ui
