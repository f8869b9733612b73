/*
 * Builds one document's graph set on a std::thread, and the process-wide CalcBusyFlag makes Start
 * fail while any view's worker runs. The worker fills built_ and sets done_; Adopt or
 * WaitUntilDone later join it on the user-interface thread.
 */
#include "plot_framework/plot_view/reload_worker.h"

#include <system_error>

#include "platform/ui/dispatching_wait.h"

namespace kor {

std::atomic<int> CalcBusyFlag{0};
std::atomic<int> CalcStopFlag{0};

ReloadWorker::~ReloadWorker() {
  if (thread_.joinable()) thread_.join();
}

bool ReloadWorker::Start(GraphListDocument& document, std::function<void()> lastAction) {
  if (thread_.joinable()) return false;
  int idle = 0;
  // The exchange from 0 to 1 tests and claims the flag in one step, so two views starting together
  // cannot both go on.
  if (!CalcBusyFlag.compare_exchange_strong(idle, 1)) return false;
  CalcStopFlag.store(0);
  done_.store(false);
  built_.reset();
  try {
    thread_ = std::thread([this, &document, lastAction = std::move(lastAction)] {
      built_ = document.BuildGraphSet();
      // This release pairs with the acquire in Done(), so a thread that sees done also sees
      // built_.
      done_.store(true, std::memory_order_release);
      // A range change after a stopped reload computes again.
      CalcStopFlag.store(0);
      CalcBusyFlag.store(0, std::memory_order_release);
      if (lastAction) lastAction();
    });
  } catch (const std::system_error&) {
    // The flag claimed above is given back, otherwise no later reload could ever start.
    CalcBusyFlag.store(0);
    document.SetError(kThreadStartError);
    return false;
  }
  return true;
}

bool ReloadWorker::Adopt(GraphListDocument& document) {
  if (!thread_.joinable() || !Done()) return false;
  thread_.join();
  if (built_) document.AdoptGraphSet(std::move(*built_));
  built_.reset();
  return true;
}

void ReloadWorker::WaitUntilDone() {
  if (!thread_.joinable()) return;
  platform::ui::WaitDispatchingEvents([this] { return Done(); }, [] {},
                                      std::chrono::milliseconds(20));
  if (thread_.joinable()) thread_.join();
}

void ReloadWorker::RequestStop() {
  if (thread_.joinable() && !Done()) CalcStopFlag.store(1);
}

}  // namespace kor
