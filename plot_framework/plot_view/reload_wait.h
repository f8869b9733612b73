#pragma once
// How the user-interface thread waits while the worker reloads a document:
// modally, with the windows still painting. A program gives its views a
// waiter of its own (KORLOBE its progress display).

#include <QWidget>
#include <ctime>
#include <functional>
#include <memory>

#include "plot_framework/lists/file_graph_loader.h"

namespace kor {

class ReloadWaiter {
 public:
  virtual ~ReloadWaiter() = default;
  // On the user-interface thread before the worker starts: the document's
  // progress (borrowed until Finished) and the start time.
  virtual void Starting(const LoadProgress& /*progress*/, std::time_t /*startSeconds*/) {}
  // The worker's last action (on the worker thread), or the start failed.
  virtual void Finished() {}
  // Returns once done() is true (tested at least every 100 ms).
  virtual void Wait(QWidget* owner, const std::function<bool()>& done) = 0;
};

// A plain modal window with the wait text that closes itself when done.
std::unique_ptr<ReloadWaiter> MakeReloadWaiter();

}  // namespace kor
