#include "platform/ui/dispatching_wait.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <thread>

#include "ui_test_app.h"

namespace {

using std::chrono::milliseconds;

TEST(DispatchingWait, EventsAreHandledWhileWaiting) {
  EnsureTestApplication();
  bool handled = false;
  // Only the event loop can run this: the wait ends because events are dispatched.
  QTimer::singleShot(0, [&] { handled = true; });
  platform::ui::WaitDispatchingEvents([&] { return handled; }, nullptr, milliseconds(5));
  EXPECT_TRUE(handled);
}

TEST(DispatchingWait, WaitsForAnotherThreadAndGivesItsNotice) {
  EnsureTestApplication();
  std::atomic<bool> stopped{false};
  std::atomic<bool> release{false};
  int notices = 0;
  std::thread worker([&] {
    while (!release.load()) std::this_thread::yield();
    stopped = true;
  });
  // The notice interval 0 gives one notice per slice while the worker runs;
  // the first notice lets the worker end.
  platform::ui::WaitDispatchingEvents([&] { return stopped.load(); },
                                      [&] {
                                        ++notices;
                                        release = true;
                                      },
                                      milliseconds(1), milliseconds(0));
  worker.join();
  EXPECT_TRUE(stopped.load());
  EXPECT_GE(notices, 1);
}

TEST(DispatchingWait, NothingHappensWhenAlreadyDone) {
  EnsureTestApplication();
  int notices = 0;
  platform::ui::WaitDispatchingEvents([] { return true; }, [&] { ++notices; }, milliseconds(1),
                                      milliseconds(0));
  EXPECT_EQ(notices, 0);
}

}  // namespace
