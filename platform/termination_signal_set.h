#pragma once
// The signals that ask a program to end: SIGINT (Ctrl+C), SIGTERM (kill,
// schedulers, time-outs) and SIGHUP (a closed terminal or SSH session).
// A program that must answer each of them blocks them first thing in main,
// so that one arriving before its handler is in place waits instead of
// ending the process; the handler (a waiting thread, or the GUI's hand-off)
// takes them from then on. Programs it starts get an empty mask.

#include <csignal>

namespace platform {

// SIGINT, SIGTERM and SIGHUP.
const sigset_t& TerminationSignalSet();

// Blocks the set in the calling thread (and so in every thread it starts
// later). Call before any thread exists.
void BlockTerminationSignals();

}  // namespace platform
