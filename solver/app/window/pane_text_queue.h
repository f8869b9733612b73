#pragma once
// PaneTextQueue: status-pane texts written from any thread and shown on the
// GUI thread. Only the latest text of each pane is kept (under a mutex), and
// one queued call applies what has gathered, so a calculation that writes
// its progress thousands of times a second never floods the event queue nor
// waits for the window.

#include <QObject>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace kor::app {

class PaneTextQueue {
 public:
  // apply runs on the GUI thread, once per pane with new text.
  explicit PaneTextQueue(std::function<void(int pane, const std::string& text)> apply);
  // Requires: no thread posts any more.
  ~PaneTextQueue();
  PaneTextQueue(const PaneTextQueue&) = delete;
  PaneTextQueue& operator=(const PaneTextQueue&) = delete;

  // Any thread.
  void Post(int pane, const std::string& text);
  // GUI thread: applies the gathered texts now.
  void Flush();

 private:
  std::function<void(int, const std::string&)> apply_;
  QObject context_;  // lives on the GUI thread; queued calls die with it
  std::mutex mutex_;
  std::map<int, std::string> latest_;
  bool scheduled_ = false;
};

}  // namespace kor::app
