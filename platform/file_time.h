#pragma once
// The last-write time of a file, for viewers that reload a file when it
// changes (the directional-pattern cache test, the graph viewers' timers).

#include <cstdint>
#include <string>

namespace platform {

// Nanoseconds since the epoch of the file's last modification; 0 when the
// file cannot be opened for reading.
int64_t GetFileWriteTime(const std::string& path);

}  // namespace platform
