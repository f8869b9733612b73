#include "platform/console_stream.h"

#include <algorithm>

namespace platform {

namespace {

// The lines of text whose end lies at or after from: those a write cut
// there did not deliver whole. A last line without its LF counts.
size_t LinesCutAt(const std::string& text, size_t from) {
  if (from >= text.size()) return 0;
  const auto ends = std::count(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), '\n');
  return static_cast<size_t>(ends) + (text.back() == '\n' ? 0 : 1);
}

}  // namespace

std::string DroppedLinesNote(size_t count) {
  const std::string number = std::to_string(count);
  return count == 1
             ? "(1 console line was dropped while the console was not read)\n"
             : "(" + number + " console lines were dropped while the console was not read)\n";
}

ConsoleStream::ConsoleStream(int fd, std::chrono::milliseconds stallLimit)
    : fd_(fd), stallLimit_(stallLimit) {}

void ConsoleStream::Write(const std::string& lines) {
  if (lines.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!writer_ || !writer_->WritesTheSameFile()) {
    writer_ = std::make_unique<StallBoundedWriter>(fd_, stallLimit_);
    dropped_ = 0;
    endsInsideALine_ = false;
  }
  std::string text;
  if (dropped_ > 0) {
    // A line cut by a drop is ended first: the note stands on a line of its own.
    if (endsInsideALine_) text = "\n";
    text += DroppedLinesNote(dropped_);
  }
  const size_t noteSize = text.size();
  text += lines;
  const StallBoundedWriter::Written written = writer_->Write(text.data(), text.size());
  // The note said its count once it went whole; one cut short is said again.
  if (written.taken >= noteSize) dropped_ = 0;
  if (written.outcome == StallBoundedWriter::Outcome::kDropped)
    dropped_ += LinesCutAt(lines, written.taken > noteSize ? written.taken - noteSize : 0);
  if (written.taken > 0) endsInsideALine_ = text[written.taken - 1] != '\n';
}

}  // namespace platform
