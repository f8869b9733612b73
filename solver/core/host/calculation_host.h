#pragma once
// CalculationHost: everything a calculation says to the world outside it.
// The document that owns a calculation hands it one host; the grid set-up,
// the task model, the time loop and the result writers all speak through it
// and never touch a window or a process-wide service. The headless runner
// prints console lines and drops pane texts, the window program queues them
// to its own thread, tests record them. Calls come from the calculation's
// thread (and the threads it starts); two calculations have two hosts.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kor::core {

class CalculationHost {
 public:
  virtual ~CalculationHost() = default;
  // Status pane 0: run messages, errors, warnings.
  virtual void StatusPane0(const std::string& text) = 0;
  // Status pane 1: progress values and the model.
  virtual void StatusPane1(const std::string& text) = 0;
  // Status pane 2: the output flags (the window is not redrawn for it).
  virtual void StatusPane2(const std::string& text) = 0;
  // One console line of a batch run, without prefix and line end.
  virtual void ConsoleLine(const std::string& text) = 0;
  // The closing message of the run (at most kMaxLastRunMessage characters kept).
  virtual void SetLastRunMessage(const std::string& text) = 0;
  // Plays a melody record (see RunSettings) and returns when it has sounded.
  virtual void PlayMelody(const std::vector<int>& melody) = 0;
  // "D" mode: a field frame is written; start the field viewer (the host
  // starts it once).
  virtual void StartFieldViewer() = 0;

  // A warning that does not fail the step: a console line, status pane 0
  // and the run's last message.
  void Warning(const std::string& text) {
    ConsoleLine(text);
    StatusPane0(text);
    SetLastRunMessage(text);
  }

  // The run has moved on: a turn of the time loop, a stage of a step's end.
  // A stop's watch reads the count from another thread and ends the
  // process only when it stands still (solver/app/stop_watch.h).
  void Progressed() { progress_.fetch_add(1, std::memory_order_relaxed); }
  uint64_t Progress() const { return progress_.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> progress_{0};
};

}  // namespace kor::core
