// Linked into each program of the suite as an object file of its own (a
// library member that nothing calls would be left out). Before the
// program's own static objects are made and before main:
// - SIGINT, SIGTERM and SIGHUP are blocked, in the one thread there is, so
//   that one sent right after the start waits for the program's own
//   handling (the solver's RESULT line, a viewer's close as by File > Exit)
//   instead of ending the process without a word. Threads started later
//   inherit the mask; the handling unblocks them where it takes them.
// - SIGXFSZ is ignored: a write beyond the file-size limit fails with EFBIG
//   and takes the program's write-error path (its message, no temporary
//   file left) instead of ending the process.

#include <csignal>

#include "platform/termination_signal_set.h"

namespace {

// 101: the first priority free for programs; runs before every plain
// static constructor of the program.
[[gnu::constructor(101)]] void TakeSignalsFromTheStart() {
  platform::BlockTerminationSignals();
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace
