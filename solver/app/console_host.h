#pragma once
// ConsoleHost: the host of a calculation in the program without a window.
// Console lines go to standard output (in batch mode), the last-run message
// to the process's run result, melodies to the sound device; there are no
// status panes and no view to start the field viewer from, so those texts
// and requests are dropped. The window program's host builds on it.

#include "solver/core/host/calculation_host.h"

namespace kor::app {

class ConsoleHost : public kor::core::CalculationHost {
 public:
  void StatusPane0(const std::string&) override {}
  void StatusPane1(const std::string&) override {}
  void StatusPane2(const std::string&) override {}
  void ConsoleLine(const std::string& text) override;
  void SetLastRunMessage(const std::string& text) override;
  void PlayMelody(const std::vector<int>& melody) override;
  void StartFieldViewer() override {}
};

}  // namespace kor::app
