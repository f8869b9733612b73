#pragma once
// Files a process must not leave behind even when it is ended at once (a
// second termination signal while a run stops): their paths are kept in
// slots made before any of them exists, and the forced end removes them with
// unlink() alone, so it may run in a signal handler or beside threads that
// hold locks.

namespace platform {

// Keeps path for the forced end; the slot to forget it by, or -1 when the
// slots are full or the path is too long (the file is then not removed).
int KeepForForcedEnd(const char* path);
// The file was removed (or given up) in the ordinary way: it is forgotten.
// -1 does nothing.
void ForgetForForcedEnd(int slot);
// Removes every file kept. Async-signal-safe.
void RemoveFilesOfForcedEnd();

}  // namespace platform
