#include "platform/ui/termination_signals.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/termination_signal_set.h"
#include "ui_test_app.h"

namespace {

// Handles events until count reaches want or about 5 s have passed.
void ProcessEventsUntil(const std::vector<int>& seen, size_t want) {
  for (int i = 0; i < 5000 && seen.size() < want; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// SIGTERM, SIGINT and SIGHUP reach the callback on the event loop,
// numbered, and no longer end the process.
TEST(TerminationSignals, EachSignalReachesTheEventLoopNumbered) {
  EnsureTestApplication();
  std::vector<int> seen;
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(seen.empty());  // nothing is called inside the handler
    ProcessEventsUntil(seen, 1);
    ASSERT_EQ(std::raise(SIGINT), 0);
    ProcessEventsUntil(seen, 2);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    ProcessEventsUntil(seen, 3);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

bool IsPending(int signal) {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, signal) == 1;
}

// A signal that came while the set was blocked (before the hand-off was in
// place) is handled once the hand-off is made; after it has gone the set is
// blocked again, so a late one waits instead of ending the process.
TEST(TerminationSignals, ASignalBlockedBeforeIsHandledAndALateOneWaits) {
  EnsureTestApplication();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &platform::TerminationSignalSet(), &before);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_TRUE(IsPending(SIGTERM));
  std::vector<int> seen;
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); });
    ProcessEventsUntil(seen, 1);
    EXPECT_FALSE(IsPending(SIGTERM));
  }
  EXPECT_EQ(seen, (std::vector<int>{1}));
  ASSERT_EQ(std::raise(SIGHUP), 0);
  EXPECT_TRUE(IsPending(SIGHUP));
  // Taken away before the mask is put back.
  const timespec noWait{};
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  EXPECT_EQ(sigtimedwait(&hup, nullptr, &noWait), SIGHUP);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
