#pragma once
// Advisory whole-file locks (flock) between processes; the streamed open
// (streamed_file.h) takes them.

#include <cstdio>
#include <string>

namespace platform {

// True when another holder (a process, or another open of this process) has
// an exclusive flock on path; false when it is free or cannot be opened.
bool IsLockedElsewhere(const std::string& path);

}  // namespace platform
