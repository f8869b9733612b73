/*
 * Post keeps each pane's newest text under the mutex and queues a single Flush while none is
 * pending; Flush takes the gathered map and applies it.
 */
#include "solver/app/window/pane_text_queue.h"

#include <QMetaObject>

namespace kor::app {

PaneTextQueue::PaneTextQueue(std::function<void(int, const std::string&)> apply)
    : apply_(std::move(apply)) {}

PaneTextQueue::~PaneTextQueue() = default;

void PaneTextQueue::Post(int pane, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  latest_[pane] = text;
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      &context_, [this] { Flush(); }, Qt::QueuedConnection);
}

void PaneTextQueue::Flush() {
  std::map<int, std::string> texts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts.swap(latest_);
    // Cleared before apply_ runs, so a Post made meanwhile queues a fresh Flush.
    scheduled_ = false;
  }
  for (const auto& [pane, text] : texts) apply_(pane, text);
}

}  // namespace kor::app
