#pragma once
// Waiting on the GUI thread for something another thread finishes (a
// calculation that was asked to stop) while the windows stay responsive.

#include <chrono>
#include <functional>

namespace platform::ui {

// Until done() is true: dispatches the pending events, then sleeps at most
// slice; calls notice() each time another noticeInterval has passed (the
// solvers show "Waiting for the calculation thread to stop..." every 30 s).
void WaitDispatchingEvents(const std::function<bool()>& done, const std::function<void()>& notice,
                           std::chrono::milliseconds slice = std::chrono::milliseconds(100),
                           std::chrono::milliseconds noticeInterval = std::chrono::seconds(30));

}  // namespace platform::ui
