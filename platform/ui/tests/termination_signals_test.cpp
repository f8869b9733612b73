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
// blocked again and a late signal is dropped: the program ends with its own
// result instead of the signal's default action.
TEST(TerminationSignals, ASignalBlockedBeforeIsHandledAndALateOneIsDropped) {
  EnsureTestApplication();
  struct sigaction before[3];
  const int kSet[] = {SIGINT, SIGTERM, SIGHUP};
  for (int i = 0; i < 3; ++i) sigaction(kSet[i], nullptr, &before[i]);
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, &platform::TerminationSignalSet(), &mask);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_TRUE(IsPending(SIGTERM));
  std::vector<int> seen;
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); });
    ProcessEventsUntil(seen, 1);
    EXPECT_FALSE(IsPending(SIGTERM));
  }
  EXPECT_EQ(seen, (std::vector<int>{1}));
  // Still blocked here, and dropped once this thread lets it through.
  ASSERT_EQ(std::raise(SIGHUP), 0);
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  pthread_sigmask(SIG_UNBLOCK, &hup, nullptr);  // would end the test program
  EXPECT_FALSE(IsPending(SIGHUP));
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  for (int i = 0; i < 3; ++i) sigaction(kSet[i], &before[i], nullptr);
}

}  // namespace
