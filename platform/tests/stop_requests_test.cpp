#include "platform/stop_requests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Sent {
  int number;
  int code;
  pid_t sender;
  int atMs;
};

TEST(StopRequests, APairOneSenderSendsAtOnceIsOneRequest) {
  const Clock::time_point start = Clock::now();
  struct Case {
    const char* name;
    std::vector<Sent> signals;
    std::vector<bool> newRequest;
  } cases[] = {
      {"one", {{SIGTERM, SI_USER, 100, 0}}, {true}},
      // `timeout`: the program, then its process group.
      {"the same sender twice at once",
       {{SIGTERM, SI_USER, 100, 0}, {SIGTERM, SI_USER, 100, 0}},
       {true, false}},
      {"the same sender, other kinds",
       {{SIGTERM, SI_USER, 100, 0}, {SIGHUP, SI_USER, 100, 999}},
       {true, false}},
      {"the same sender a second later",
       {{SIGTERM, SI_USER, 100, 0}, {SIGTERM, SI_USER, 100, 1000}},
       {true, true}},
      {"a moment from the request's first, not from the last",
       {{SIGTERM, SI_USER, 100, 0}, {SIGTERM, SI_USER, 100, 600}, {SIGTERM, SI_USER, 100, 1200}},
       {true, false, true}},
      {"another sender at once",
       {{SIGTERM, SI_USER, 100, 0}, {SIGTERM, SI_USER, 101, 0}},
       {true, true}},
      {"sigqueue from the same sender",
       {{SIGTERM, SI_QUEUE, 100, 0}, {SIGTERM, SI_USER, 100, 5}},
       {true, false}},
      // The terminal's Ctrl+C: every press counts.
      {"Ctrl+C twice", {{SIGINT, SI_KERNEL, 0, 0}, {SIGINT, SI_KERNEL, 0, 20}}, {true, true}},
      {"Ctrl+C after a kill",
       {{SIGTERM, SI_USER, 100, 0}, {SIGINT, SI_KERNEL, 0, 20}},
       {true, true}},
      // A sender this process cannot see (another pid namespace).
      {"no sender known", {{SIGTERM, SI_USER, 0, 0}, {SIGTERM, SI_USER, 0, 0}}, {true, true}},
      {"a new request starts a new moment",
       {{SIGTERM, SI_USER, 100, 0},
        {SIGTERM, SI_USER, 101, 500},
        {SIGTERM, SI_USER, 101, 1400},
        {SIGTERM, SI_USER, 100, 1450}},
       {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::StopRequests requests;
    int expectedCount = 0;
    for (size_t i = 0; i < c.signals.size(); ++i) {
      platform::TerminationSignal signal;
      signal.number = c.signals[i].number;
      signal.code = c.signals[i].code;
      signal.sender = c.signals[i].sender;
      signal.at = start + milliseconds(c.signals[i].atMs);
      EXPECT_EQ(requests.Take(signal), c.newRequest[i]) << "signal " << i;
      expectedCount += c.newRequest[i] ? 1 : 0;
      EXPECT_EQ(requests.Count(), expectedCount);
    }
  }
}

TEST(StopRequests, TheSignalInformationNamesTheSender) {
  siginfo_t info{};
  info.si_signo = SIGHUP;
  info.si_code = SI_USER;
  info.si_pid = 4321;
  const Clock::time_point at = Clock::now();
  const platform::TerminationSignal signal = platform::SignalFromInfo(info, at);
  EXPECT_EQ(signal.number, SIGHUP);
  EXPECT_EQ(signal.code, SI_USER);
  EXPECT_EQ(signal.sender, 4321);
  EXPECT_EQ(signal.at, at);
}

}  // namespace
