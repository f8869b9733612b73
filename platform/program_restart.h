#pragma once
// The program as it was started, kept to start it again in the same process
// (execve of /proc/self/exe): the same process id, signal mask and ignored
// signals, and the signals pending stay pending. A start that cannot go on
// the way it began (the window's toolkit failed half-way through its own
// start) goes on in a fresh image, told so by a mark in its environment.
// The mark's value names the process (its id and start time, which the
// restart keeps): one left in the environment by anything else (a user's
// shell, a parent that was restarted itself) is no mark.

#include <optional>
#include <string>
#include <vector>

namespace platform {

class ProgramRestart {
 public:
  // Copies argv and the environment as they are now: made first in main,
  // before anything changes them.
  ProgramRestart(int argc, char** argv);

  // Starts the program again with the arguments and environment kept, and
  // mark=value in that environment. Returns only when that fails, with the
  // reason (errno).
  int Restart(const char* mark, const std::string& value) const;

 private:
  std::vector<std::string> arguments_;
  std::vector<std::string> environment_;
};

// The mark's value for why as this process's restart leaves it: why after
// the process's identity.
std::string RestartMarkValue(const std::string& why);

// The value of the mark this process's restart left, taken out of the
// environment at once, so that programs started later do not inherit it;
// nothing when the mark is not there or was not left by this process.
// Start-up only (no other thread may read the environment).
std::optional<std::string> TakeRestartMark(const char* mark);

}  // namespace platform
