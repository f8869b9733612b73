// Linked into each program of the suite as an object file of its own (a
// library member that nothing calls would be left out). From the
// executable's pre-initialisation array, before the libraries' own
// initialisers, the program's static objects and main:
// - SIGINT, SIGTERM and SIGHUP are blocked, in the one thread there is, so
//   that one sent right after the start waits for the program's own
//   handling (the solver's RESULT line, a viewer's close as by File > Exit)
//   instead of ending the process without a word. Threads started later,
//   the libraries' ones too, inherit the mask; the handling unblocks them
//   where it takes them.
// - SIGXFSZ is ignored: a write beyond the file-size limit fails with EFBIG
//   and takes the program's write-error path (its message, no temporary
//   file left) instead of ending the process.
// Only the C library is used here: nothing else is initialised yet.

#include <signal.h>

namespace {

void TakeSignalsFromTheStart(int, char**, char**) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

// The dynamic linker calls the executable's pre-initialisation functions
// once every library is loaded and relocated, before any initialiser.
[[gnu::used, gnu::section(".preinit_array")]] void (*const kTakeSignalsFromTheStart)(
    int, char**, char**) = TakeSignalsFromTheStart;

}  // namespace
