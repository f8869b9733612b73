#pragma once
// The signals that ask a program to end: SIGINT (Ctrl+C), SIGTERM (kill,
// schedulers, time-outs) and SIGHUP (a closed terminal or SSH session).
// A program that must answer each of them has them blocked before its
// libraries start (platform/program_start), so that one arriving before its
// handler is in place waits instead of ending the process; the handler (a
// waiting thread, or the GUI's hand-off) takes them from then on. Programs
// it starts get an empty mask.

#include <csignal>

namespace platform {

// SIGINT, SIGTERM and SIGHUP.
const sigset_t& TerminationSignalSet();

}  // namespace platform
