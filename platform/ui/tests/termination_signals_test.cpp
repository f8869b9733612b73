#include "platform/ui/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "ui_test_app.h"

namespace {

// Handles events until count reaches want or about 5 s have passed.
void ProcessEventsUntil(const std::vector<int>& seen, size_t want) {
  for (int i = 0; i < 5000 && seen.size() < want; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// SIGTERM and SIGINT reach the callback on the event loop, numbered, and no
// longer end the process.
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
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
