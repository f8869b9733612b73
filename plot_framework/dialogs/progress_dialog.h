#pragma once
// The progress display of a reload ("PLEASE WAIT : Calculate data for draw
// directional pattern", 104): the current graph's and the total progress,
// graph number and count, emitters and elapsed time, polled every 100 ms
// from a CalculationProgress. It cannot be hidden while the reload runs and
// closes itself at the first poll after it has ended; closing it does not
// stop the reload, "Stop" (when the program can stop one) does.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "plot_framework/dialogs/logic/progress.h"

class QLineEdit;
class QProgressBar;
class QTimer;

namespace kor {

// Seconds of the wall clock; replaceable for tests.
using SecondsClock = std::function<int64_t()>;
int64_t WallClockSeconds();

class CThreadCalcDirPat : public QDialog {
 public:
  // progress is borrowed and must outlive the dialog.
  explicit CThreadCalcDirPat(CalculationProgress& progress, QWidget* parent = nullptr);

  void SetClock(SecondsClock clock) { clock_ = std::move(clock); }
  // One poll: ends the dialog when the reload has ended, else shows its
  // progress (when there is any to show).
  void OnTimer();
  // "Hide" and Esc: refused while the reload runs.
  void reject() override;

 private:
  CalculationProgress& progress_;
  SecondsClock clock_ = WallClockSeconds;
  QTimer* timer_;
  QProgressBar* totalBar_;
  QProgressBar* currentBar_;
  QLineEdit* currentPercent_;
  QLineEdit* totalPercent_;
  QLineEdit* patternNumber_;
  QLineEdit* patternCount_;
  QLineEdit* elapsed_;
  QLineEdit* emitterCount_;
};

// Runs the display modally until the reload has ended (busy cleared).
void RunProgressDialog(QWidget* parent, CalculationProgress& progress);

}  // namespace kor
