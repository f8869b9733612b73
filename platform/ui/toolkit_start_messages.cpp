/*
 * Holds the toolkit's messages while a ToolkitStartMessages object lives: the constructor stores
 * the ending and installs Hold, which keeps each non-fatal message in a shared list and, on a
 * fatal one, runs the ending and exits with code 1. The destructor restores the earlier handler
 * and then replays the list to it.
 */
#include "platform/ui/toolkit_start_messages.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// The context's strings are copied into byte arrays so they can be replayed later; a null array is
// replayed as a null pointer.
struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString text;
};

std::mutex g_mutex;
std::function<void()> g_failed;   // guarded by g_mutex
std::vector<HeldMessage> g_held;  // guarded by g_mutex

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::unique_lock<std::mutex> lock(g_mutex);
  if (type == QtFatalMsg) {
    // The ending is moved out and the list cleared before unlocking, so held messages are dropped
    // and the ending runs without the lock.
    const std::function<void()> failed = std::move(g_failed);
    g_held.clear();
    lock.unlock();
    if (failed) failed();
    // The toolkit would abort: the ending must not come back.
    std::_Exit(1);
  }
  g_held.push_back({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

ToolkitStartMessages::ToolkitStartMessages(std::function<void()> failed) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failed = std::move(failed);
    g_held.clear();
  }
  previous_ = qInstallMessageHandler(Hold);
}

ToolkitStartMessages::~ToolkitStartMessages() {
  qInstallMessageHandler(previous_);
  std::vector<HeldMessage> held;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    held.swap(g_held);
    g_failed = nullptr;
  }
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(
        message.file.isNull() ? nullptr : message.file.constData(), message.line,
        message.function.isNull() ? nullptr : message.function.constData(),
        message.category.isNull() ? nullptr : message.category.constData());
    if (previous_) previous_(message.type, context, message.text);
  }
}

}  // namespace platform::ui
