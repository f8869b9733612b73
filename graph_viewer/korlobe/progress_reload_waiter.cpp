/*
 * Supplies a ReloadWaiter around one CalculationProgress that the progress dialog reads. Starting
 * points it at the load's progress and the global CalcStopFlag, then marks it busy. Finished
 * clears busy. Wait shows the dialog only when the reload is not already done. The LoadProgress
 * passed to Starting is held by pointer, so it must outlive the reload.
 */
#include "graph_viewer/korlobe/progress_reload_waiter.h"

#include "plot_framework/dialogs/progress_dialog.h"
#include "plot_framework/plot_view/reload_worker.h"

namespace kor {

namespace {

class ProgressReloadWaiter : public ReloadWaiter {
 public:
  void Starting(const LoadProgress& load, std::time_t startSeconds) override {
    progress_.load = &load;
    progress_.stopFlag = &CalcStopFlag;
    progress_.startSeconds.store(startSeconds);
    progress_.busy.store(true);
  }
  void Finished() override { progress_.busy.store(false); }
  void Wait(QWidget* owner, const std::function<bool()>& done) override {
    if (done()) return;
    RunProgressDialog(owner, progress_);
  }

 private:
  // Outlives every worker of its view: the view joins them first.
  CalculationProgress progress_;
};

}  // namespace

std::unique_ptr<ReloadWaiter> MakeProgressReloadWaiter() {
  return std::make_unique<ProgressReloadWaiter>();
}

}  // namespace kor
