#pragma once
// RunMessages: where the grid set-up and the time loop send their texts.
// The engine never touches a window; the calculation object hands in the
// services-backed implementation (ServicesRunMessages), tests a recorder.

#include <string>

namespace kor::core {

class RunMessages {
 public:
  virtual ~RunMessages() = default;
  // Status pane 0: run messages, errors, warnings.
  virtual void StatusPane0(const std::string& text) = 0;
  // Status pane 1: progress values.
  virtual void StatusPane1(const std::string& text) = 0;
  // A warning that does not fail the step: a console line in batch mode,
  // status pane 0 and the run's last message.
  virtual void Warning(const std::string& text) = 0;
};

// Forwards to the solver services (SetStatusPane0, SetStatusPane1,
// ConsolePrintf, SetLastRunMessage).
class ServicesRunMessages final : public RunMessages {
 public:
  void StatusPane0(const std::string& text) override;
  void StatusPane1(const std::string& text) override;
  void Warning(const std::string& text) override;
};

}  // namespace kor::core
