#pragma once
// QtCalculationHost: the host of one document's calculation in the window
// program. Pane texts go to the main frame's panes through the process's
// status sink (which shows them on the GUI thread); the "start the field
// viewer" request is queued to the GUI thread and reaches only this
// document's view. Console lines, the last-run message and melodies are
// handled as without a window.

#include <QObject>
#include <functional>

#include "solver/app/console_host.h"

namespace kor::app {

class QtCalculationHost final : public ConsoleHost {
 public:
  // Create on the GUI thread. Requires: the calculation has ended before
  // the host is destroyed.
  QtCalculationHost() = default;

  // The document's own view: runs on the GUI thread.
  void SetFieldViewerStarter(std::function<void()> starter) { starter_ = std::move(starter); }

  void StatusPane0(const std::string& text) override;
  void StatusPane1(const std::string& text) override;
  void StatusPane2(const std::string& text) override;
  void StartFieldViewer() override;

 private:
  QObject context_;  // queued requests die with the host
  std::function<void()> starter_;
};

}  // namespace kor::app
