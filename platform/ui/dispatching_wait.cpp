#include "platform/ui/dispatching_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace platform::ui {

void WaitDispatchingEvents(const std::function<bool()>& done, const std::function<void()>& notice,
                           std::chrono::milliseconds slice,
                           std::chrono::milliseconds noticeInterval) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastNotice = Clock::now();
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  while (!done()) {
    // Events are handled as they come; the slice only bounds how late done() is seen.
    timer.start(slice);
    loop.exec();
    if (notice && !done() && Clock::now() - lastNotice >= noticeInterval) {
      notice();
      lastNotice = Clock::now();
    }
  }
}

}  // namespace platform::ui
