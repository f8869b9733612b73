#pragma once
// Advisory whole-file locks (flock) between processes. Opening a file that
// another calculation writes: lock first, truncate after.

#include <cstdio>
#include <string>

namespace platform {

// Opens path for writing without truncating it, takes an exclusive
// non-blocking flock, then truncates. Null when the file cannot be opened or
// another holder has the lock (errno EWOULDBLOCK then). The lock lives as
// long as the stream.
std::FILE* OpenLockedForRewrite(const std::string& path, const char* mode = "wb");

// Exclusive flock on an open stream (blocking). False on failure.
bool LockFileExclusive(std::FILE* file);

// True when another holder (a process, or another open of this process) has
// an exclusive flock on path; false when it is free or cannot be opened.
bool IsLockedElsewhere(const std::string& path);

}  // namespace platform
