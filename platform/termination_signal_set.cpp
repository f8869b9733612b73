#include "platform/termination_signal_set.h"

#include <atomic>

namespace platform {

namespace {

// Constant-initialised: usable from the pre-initialisation, before any
// initialiser has run.
sigset_t g_taken;
std::atomic<bool> g_recorded{false};

}  // namespace

const sigset_t& TerminationSignalSet() {
  // The first call comes from the one thread there is (a program's
  // pre-initialisation, or a test's main thread).
  if (g_recorded.load(std::memory_order_acquire)) return g_taken;
  sigemptyset(&g_taken);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    sigaddset(&g_taken, number);
  }
  g_recorded.store(true, std::memory_order_release);
  return g_taken;
}

}  // namespace platform
