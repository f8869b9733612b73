#pragma once
// Everything a writer that takes only a file name writes, caught whole in
// memory: the name opens the writing end of a pipe whose reading end a
// thread of ours drains. No folder's free space or file-size limit can cut
// the text short, so a writer that never checks its writes (the printer's
// PDF) still hands over every byte it made.

#include <string>
#include <thread>

namespace platform::ui {

class PipeCapture {
 public:
  PipeCapture() = default;
  ~PipeCapture();  // finishes when not finished
  PipeCapture(const PipeCapture&) = delete;
  PipeCapture& operator=(const PipeCapture&) = delete;

  // Makes the pipe and starts draining it; false (errno kept) when it
  // cannot be made.
  bool Open();
  // A name that opens the writing end (while the capture is open).
  const std::string& name() const { return name_; }
  // Closes our writing end and waits until every writer that opened name()
  // has closed it: bytes gets what came. 0, else the errno of what lost a
  // part of it (a failed read, ENOMEM when memory ran out).
  int Finish(std::string& bytes);

 private:
  void Drain();

  int read_ = -1;
  int write_ = -1;
  std::string name_;
  std::thread drain_;
  std::string bytes_;
  int error_ = 0;
};

}  // namespace platform::ui
