#pragma once
// Starting another program: an argument vector through posix_spawn (never a
// shell, never a command line split again), in a given working folder. The
// child is not waited for, but reaped when it ends.

#include <string>
#include <vector>

namespace platform {

// The program file a name stands for: a name holding '/' as it is (when it
// exists); otherwise the first executable regular file of that name in this
// program's own folder, then in the absolute entries of PATH (empty and
// relative entries are skipped). Empty when none is found.
std::string FindProgram(const std::string& name);

// Starts argv[0] (a path) with argv in folder. False with errorText (the
// system's reason) when the program cannot be started.
bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& folder,
                          std::string& errorText);

}  // namespace platform
