// A library whose initialiser sends SIGTERM, SIGINT and SIGHUP to its own
// process, as a scheduler or a closed terminal may while the program's
// libraries are still starting. Linked into the early-signals test program,
// and put before a whole program with LD_PRELOAD.

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

int g_sent = 0;

[[gnu::constructor]] void SendTerminationSignals() {
  for (int number : {SIGTERM, SIGINT, SIGHUP})
    if (kill(getpid(), number) == 0) ++g_sent;
}

}  // namespace

// The signals sent (3 when each went out).
extern "C" int kor_signals_sent_at_load() {
  return g_sent;
}
