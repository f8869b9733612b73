#pragma once
// Available memory: Linux overcommits and would kill the process later
// instead of failing an allocation, so large allocations ask first.

#include <cstdint>

namespace platform {

// "MemAvailable" of /proc/meminfo in bytes; a large value when unreadable.
uint64_t AvailableMemoryBytes();

// Large arrays streamed over and over (the grid's levels) are placed on
// huge-page boundaries and the system is asked to back them with huge
// pages, which spares the address translations of strided access (a port
// or wall along a column touches one node per row). Only a hint.
constexpr uint64_t kHugePageBytes = uint64_t{2} << 20;
void AdviseHugePages(void* start, uint64_t bytes);
// A block of at least bytes on a huge-page boundary, its size rounded up to
// whole huge pages and advised as above; null when the allocation fails.
// Released with std::free.
void* AllocateOnHugePages(uint64_t bytes);

// Test hook: pretend that only this many bytes are available (0 = real value).
void SetAvailableMemoryForTest(uint64_t bytes);

}  // namespace platform
