#pragma once
// How the user-interface thread waits while the worker reloads a document:
// modally, with the windows still painting. The progress dialog takes this
// place through MakeReloadWaiter alone.

#include <QWidget>
#include <functional>
#include <memory>

namespace kor {

class ReloadWaiter {
 public:
  virtual ~ReloadWaiter() = default;
  // Returns once done() is true (tested at least every 100 ms).
  virtual void Wait(QWidget* owner, const std::function<bool()>& done) = 0;
};

// A plain modal window with the wait text that closes itself when done.
std::unique_ptr<ReloadWaiter> MakeReloadWaiter();

}  // namespace kor
