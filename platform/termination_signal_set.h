#pragma once
// The signals that ask a program to end: SIGINT (Ctrl+C), SIGTERM (kill,
// schedulers, time-outs) and SIGHUP (a closed terminal or SSH session).
// A program takes those of them that were not ignored when it started: one
// started under nohup, by `trap '' HUP; exec`, or as a script's background
// job (SIGINT) leaves the ignored ones ignored, in every mode. A program
// that must answer them has the ones it takes blocked before its libraries
// start (platform/program_start), so that one arriving before its handler
// is in place waits instead of ending the process; the handler (a waiting
// thread, or the GUI's hand-off) takes them from then on. An ignored one is
// never blocked: the system queues a blocked signal even when it is
// ignored. Programs it starts get an empty mask.

#include <csignal>

namespace platform {

// SIGINT, SIGTERM and SIGHUP, less those ignored when the set was first
// asked for: the programs ask first from their pre-initialisation, before
// any code of theirs can change a disposition.
const sigset_t& TerminationSignalSet();

}  // namespace platform
