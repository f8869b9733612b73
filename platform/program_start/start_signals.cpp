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
// - Standard input, output and error closed by the caller (`>&-`) are
//   opened onto the null device: otherwise the next file or connection
//   opened (a result file, the X connection) takes the descriptor, and
//   console lines go into it.
// Only the C library is used here, and the recording of the set, which
// needs no initialiser: nothing else is initialised yet.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/termination_signal_set.h"

namespace {

// Async-signal-safe calls only: nothing is set up yet.
void OpenClosedStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    // The lowest free descriptor is this one: the lower ones are open.
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened > descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

void TakeSignalsFromTheStart(int, char**, char**) {
  OpenClosedStandardDescriptors();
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
