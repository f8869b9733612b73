#pragma once
// Available memory: Linux overcommits and would kill the process later
// instead of failing an allocation, so large allocations ask first.

#include <cstdint>

namespace platform {

// "MemAvailable" of /proc/meminfo in bytes; a large value when unreadable.
uint64_t AvailableMemoryBytes();

// Test hook: pretend that only this many bytes are available (0 = real value).
void SetAvailableMemoryForTest(uint64_t bytes);

}  // namespace platform
