#include "platform/ui/termination_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>

#include "platform/termination_signal_set.h"

namespace platform::ui {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The pipe's ends, the handlers replaced and the thread's mask before; one
// object at a time.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[std::size(kSignals)];
sigset_t g_previousMask;

// What the handler passes on: the time the signal came, so that the
// signals of one moment count as one request.
struct Record {
  int64_t nanoseconds;  // steady clock
};

void OnSignal(int) {
  const int saved = errno;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const Record record{int64_t{now.tv_sec} * 1000000000 + now.tv_nsec};
  // One write of a few bytes is atomic; a full pipe drops the record: the
  // signals already waiting are enough.
  [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &record, sizeof record);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> signalled,
                                       platform::StopRequests& requests, QObject* parent)
    : QObject(parent), signalled_(std::move(signalled)), requests_(requests) {
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;  // the signals keep their default action
  }
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadPipe(); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  const sigset_t& taken = platform::TerminationSignalSet();
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &g_previous[i]);
    // A signal ignored from the start (nohup's SIGHUP, SIGINT of a
    // background job) stays ignored.
    if (sigismember(&taken, kSignals[i]) == 1 && g_previous[i].sa_handler != SIG_IGN)
      sigaction(kSignals[i], &action, nullptr);
  }
  // Blocked since the program's start: one that came meanwhile is handled now.
  pthread_sigmask(SIG_UNBLOCK, &taken, &g_previousMask);
}

TerminationSignals::~TerminationSignals() {
  if (g_pipe[0] < 0) return;
  // A program that blocked them before answers them from its start
  // to its end: it is ending with its own result now, and a late one is
  // dropped (threads started meanwhile would take it with the default
  // action). Otherwise the handlers and the mask are as before.
  const sigset_t& taken = platform::TerminationSignalSet();
  bool heldToTheEnd = false;
  for (int number : kSignals)
    heldToTheEnd |= sigismember(&taken, number) == 1 && sigismember(&g_previousMask, number) == 1;
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (sigismember(&taken, kSignals[i]) != 1) {
      // Ignored from the start: it stays so.
      sigaction(kSignals[i], &g_previous[i], nullptr);
    } else if (heldToTheEnd) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(kSignals[i], &ignore, nullptr);
    } else {
      sigaction(kSignals[i], &g_previous[i], nullptr);
    }
  }
  pthread_sigmask(SIG_SETMASK, &g_previousMask, nullptr);
  delete notifier_;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::ReadPipe() {
  Record records[8];
  for (;;) {
    const ssize_t n = ::read(g_pipe[0], records, sizeof records);
    if (n <= 0) return;
    // Each record is written whole and read whole.
    const size_t count = static_cast<size_t>(n) / sizeof(Record);
    // The callback may run a nested event loop: count first.
    const int first = requests_.Count() + 1;
    for (size_t i = 0; i < count; ++i)
      requests_.Take(
          StopRequests::Clock::time_point(std::chrono::duration_cast<StopRequests::Clock::duration>(
              std::chrono::nanoseconds(records[i].nanoseconds))));
    const int last = requests_.Count();
    for (int k = first; k <= last && signalled_; ++k) signalled_(k);
  }
}

}  // namespace platform::ui
