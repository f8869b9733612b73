#pragma once
// The full reload of a graph list on a worker thread. One worker runs in the
// whole process at a time: CalcBusyFlag is set before it starts and cleared
// as its last action. The worker only builds the new graph set; the
// user-interface thread adopts it after joining, so painting never meets a
// half-built document.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "plot_framework/lists/graph_list_document.h"

namespace kor {

// 1 while a worker of any view reloads.
extern std::atomic<int> CalcBusyFlag;
// Set to stop the running worker's loads early (loaders that can stop poll
// it and fail with a text); cleared when a worker starts and ends.
extern std::atomic<int> CalcStopFlag;

inline constexpr const char* kThreadStartError =
    "Error when open thread for optimization All Partitional";

class ReloadWorker {
 public:
  ReloadWorker() = default;
  // Joins a running worker first (the caller waits with events dispatched
  // before, see WaitUntilDone).
  ~ReloadWorker();
  ReloadWorker(const ReloadWorker&) = delete;
  ReloadWorker& operator=(const ReloadWorker&) = delete;

  // Starts building document's graph set unless any worker runs. False
  // when nothing started; a thread that could not be made leaves the
  // document the start error. lastAction runs on the worker after
  // CalcBusyFlag is cleared.
  bool Start(GraphListDocument& document, std::function<void()> lastAction = {});
  bool Running() const { return thread_.joinable(); }
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // The built set once the worker is done: joins it, and the document
  // adopts the set. False while it still runs or when none ran.
  bool Adopt(GraphListDocument& document);
  // Dispatches events until this view's worker is done, then joins it.
  void WaitUntilDone();
  // Asks this view's running worker to stop early; nothing when it does not
  // run (the flag then belongs to another view's worker).
  void RequestStop();

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
  std::optional<GraphSet> built_;
};

}  // namespace kor
