#pragma once
// Last-write time of a file, for tests of "has this file changed since".

#include <cstdint>
#include <string>

// Last-write time of path in nanoseconds since the epoch; 0 when the file
// cannot be opened for reading.
int64_t GetFileWriteTime(const std::string& path);
