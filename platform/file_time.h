#pragma once
// Last-write time of a file, for the viewers' file watching.

#include <cstdint>
#include <string>

// Nanoseconds since the epoch; 0 when the file cannot be opened for reading.
int64_t GetFileWriteTime(const std::string& path);
