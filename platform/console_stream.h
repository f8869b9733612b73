#pragma once
// One descriptor of the console (standard output or standard error) as the
// program's lines reach it. The lines of one call go in one write, through
// a writer that drops what a reader that has stalled cannot take
// (platform/stall_bounded_writer.h). The first lines that get through after
// a drop are preceded, in that same write, by one line that says how many
// were dropped, so that a log read again shows where lines are missing.

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/stall_bounded_writer.h"

namespace platform {

class ConsoleStream {
 public:
  // fd stays the caller's; a file put in its place later (dup2) is written
  // from then on, with a count of its own.
  ConsoleStream(int fd, std::chrono::milliseconds stallLimit);
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  // Writes whole lines, each ending with LF. Threads may call it at once:
  // the lock keeps the lines of a call together where a single write is not
  // atomic (a file, a terminal, a long text).
  void Write(const std::string& lines);

 private:
  int fd_;
  std::chrono::milliseconds stallLimit_;
  std::mutex mutex_;
  std::unique_ptr<StallBoundedWriter> writer_;  // guarded by mutex_
  size_t dropped_ = 0;                          // guarded by mutex_
  bool endsInsideALine_ = false;                // guarded by mutex_
};

// The line that precedes the first line that gets through after count
// lines were dropped.
std::string DroppedLinesNote(size_t count);

}  // namespace platform
