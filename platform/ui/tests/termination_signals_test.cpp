#include "platform/ui/termination_signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/termination_signal_set.h"
#include "ui_test_app.h"

namespace {

// Handles the events waiting, then more until count reaches want or about
// 5 s have passed.
void ProcessEventsUntil(const std::vector<int>& seen, size_t want) {
  QCoreApplication::processEvents();
  for (int i = 0; i < 5000 && seen.size() < want; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The signal as the terminal sends it (Ctrl+C, a hang-up): from the
// kernel, not from a process.
void SendAsTheTerminal(int signal) {
  siginfo_t info{};
  info.si_signo = signal;
  info.si_code = SI_KERNEL;
  ASSERT_EQ(syscall(SYS_rt_sigqueueinfo, getpid(), signal, &info), 0);
}

// The signal sent by a process of its own, a child of this one.
void SendFromAnotherProcess(int signal) {
  const pid_t parent = getpid();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(kill(parent, signal) == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Lets a moment (platform/stop_requests.h) pass after the signal whose
// callback has just run: the next one is a new request.
void WaitAMoment() {
  std::this_thread::sleep_for(platform::StopRequests::kMoment + std::chrono::milliseconds(100));
}

// SIGTERM, SIGINT and SIGHUP reach the callback on the event loop, one
// request at a time, numbered, and no longer end the process.
TEST(TerminationSignals, EachRequestReachesTheEventLoopNumbered) {
  EnsureTestApplication();
  std::vector<int> seen;
  platform::StopRequests requests;
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); }, requests);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(seen.empty());  // nothing is called inside the handler
    ProcessEventsUntil(seen, 1);
    ASSERT_EQ(seen.size(), 1u);
    WaitAMoment();
    SendAsTheTerminal(SIGINT);
    ProcessEventsUntil(seen, 2);
    ASSERT_EQ(seen.size(), 2u);
    WaitAMoment();
    SendFromAnotherProcess(SIGHUP);
    ProcessEventsUntil(seen, 3);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(requests.Count(), 3);
}

// The signals that arrive within a moment of the first are one request,
// whoever sends them: `timeout` (the program, then its process group), a
// wrapper passing on the TERM its group got, the kernel's hang-up after
// the shell's. One after the moment is a new request.
TEST(TerminationSignals, SignalsOfOneMomentFromAnySenderAreOneRequest) {
  EnsureTestApplication();
  std::vector<int> seen;
  platform::StopRequests requests;
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); }, requests);
    // A signal a process sends itself is handled before its call returns;
    // one of another process before the wait for that process returns.
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    SendFromAnotherProcess(SIGTERM);
    SendAsTheTerminal(SIGHUP);
    SendAsTheTerminal(SIGINT);
    ProcessEventsUntil(seen, 1);
    ASSERT_EQ(seen, (std::vector<int>{1}));
    WaitAMoment();
    // Handled after the others: the count shows what they were.
    SendFromAnotherProcess(SIGTERM);
    ProcessEventsUntil(seen, 2);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// By default the hand-off counts the program's requests, where its other
// parts that take signals count theirs.
TEST(TerminationSignals, TheProgramsRequestsAreCountedByDefault) {
  EnsureTestApplication();
  std::vector<int> seen;
  const int before = platform::ProgramStopRequests().Count();
  // A request of an earlier test of this process may hold its moment.
  if (before > 0) WaitAMoment();
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ProcessEventsUntil(seen, 1);
  }
  EXPECT_EQ(seen, (std::vector<int>{before + 1}));
  EXPECT_EQ(platform::ProgramStopRequests().Count(), before + 1);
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
  platform::StopRequests requests;
  {
    platform::ui::TerminationSignals handoff([&](int number) { seen.push_back(number); }, requests);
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
