#pragma once
// The program's console: its name as shown in console lines and the raw
// write of one line to standard output or standard error.

#include <chrono>
#include <string>

namespace platform {

// Remembers the program's name from argv[0]; main calls it at start-up.
void SetProgramName(const char* argv0);

// The program's name without folder and extension: the one given to
// SetProgramName, else the name of /proc/self/exe.
std::string ProgramName();

// The name part of a path without folder and extension ("/usr/bin/a.out"
// gives "a"; a leading dot is no extension).
std::string BaseNameWithoutExtension(const std::string& path);

// True when standard output is an open descriptor.
bool StandardOutputIsOpen();

// How long a console line waits for a reader that takes nothing: well
// below the stall limit of a stopped run (solver/app/stop_watch.h), so
// that no end of a run waits on a console nobody reads.
inline constexpr std::chrono::milliseconds kConsoleStallLimit{2000};

// Write whole lines to standard output and to standard error, with as few
// writes as the system allows (one for a line up to the pipe's atomic
// size), so that lines written by several threads never mix. Write errors
// are ignored; on a console whose reader has stalled the line is dropped,
// and the count of lines dropped precedes the next line that gets through
// (platform/console_stream.h).
void WriteStandardOutput(const std::string& bytes);
void WriteStandardError(const std::string& bytes);

}  // namespace platform
