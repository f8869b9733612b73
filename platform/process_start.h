#pragma once
// Starting another program: an argument vector through posix_spawn (never a
// shell, never a command line split again), in a given working folder.
// A detached child is not waited for, but reaped when it ends. A kept child
// is held as its pid plus a pidfd, so that ending it can never hit another
// process that was given the same pid later.

#include <chrono>
#include <string>
#include <vector>

namespace platform {

// The program file a name stands for: a name holding '/' as it is (when it
// is an executable regular file); otherwise the first executable regular
// file of that name in ownFolder, then in the absolute entries of pathList
// (':'-separated; empty and relative entries are skipped). Empty when none
// is found.
std::string FindProgramIn(const std::string& name, const std::string& ownFolder,
                          const std::string& pathList);
// The same with this program's own folder and the PATH variable.
std::string FindProgram(const std::string& name);

// Starts argv[0] (a path) with argv in folder (empty: the current folder).
// False with errorText (the system's reason) when the program cannot be
// started.
bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& folder,
                          std::string& errorText);

// A started child that the caller keeps until it ends it.
struct KeptProcess {
  int pid = 0;
  int pidfd = -1;  // -1: none
  bool IsHeld() const { return pidfd >= 0; }
};

// As StartDetachedProcess, but the child is kept: nobody reaps it until
// EndKeptProcess or ReleaseKeptProcess.
bool StartKeptProcess(const std::vector<std::string>& argv, const std::string& folder,
                      KeptProcess& kept, std::string& errorText);
// A child asked to end gets the time its ending needs on a loaded machine
// (a viewer lets go of the frame it marked and keeps its settings) as long
// as it uses the processor: it is killed when its processor time has stood
// still for the stall limit, or when it is still there after the whole
// limit (one that spins for ever).
inline constexpr std::chrono::milliseconds kKeptEndStallLimit{5000};
inline constexpr std::chrono::milliseconds kKeptEndLimit{60000};

// Ends the child: SIGTERM through its pidfd, SIGKILL by the rule above, then
// reaps it and closes the pidfd. Does nothing for a process that is not
// held; afterwards kept is empty.
void EndKeptProcess(KeptProcess& kept, std::chrono::milliseconds stallLimit = kKeptEndStallLimit,
                    std::chrono::milliseconds limit = kKeptEndLimit);
// Lets the child live on its own (it is reaped when it ends); afterwards
// kept is empty.
void ReleaseKeptProcess(KeptProcess& kept);

}  // namespace platform
