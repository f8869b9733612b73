// Linked into each program of the suite as an object file of its own (a
// library member that nothing calls would be left out). From the
// executable's pre-initialisation array, before the libraries' own
// initialisers, the program's static objects and main:
// - The termination signals the program takes (SIGINT, SIGTERM and SIGHUP
//   less those ignored now, as under nohup) are recorded and blocked, in
//   the one thread there is, so that one sent right after the start waits
//   for the program's own handling (the solver's RESULT line, a viewer's
//   close as by File > Exit) instead of ending the process without a word.
//   Threads started later, the libraries' ones too, inherit the mask; the
//   handling unblocks them where it takes them. An ignored one stays
//   unblocked: blocked, it would be queued for the handling all the same.
// - SIGXFSZ is ignored: a write beyond the file-size limit fails with EFBIG
//   and takes the program's write-error path (its message, no temporary
//   file left) instead of ending the process.
// Only the C library is used here, and the recording of the set, which
// needs no initialiser: nothing else is initialised yet.

#include <signal.h>

#include "platform/termination_signal_set.h"

namespace {

void TakeSignalsFromTheStart(int, char**, char**) {
  sigprocmask(SIG_BLOCK, &platform::TerminationSignalSet(), nullptr);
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
