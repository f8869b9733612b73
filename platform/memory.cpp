/*
 * Reads the available memory from /proc/meminfo unless a test value overrides it. Also hands out
 * blocks aligned to huge pages, which are advised for huge-page backing where the system defines
 * MADV_HUGEPAGE.
 */
#include "platform/memory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
std::atomic<uint64_t> g_testAvailable{0};
}

void AdviseHugePages(void* start, uint64_t bytes) {
#ifdef MADV_HUGEPAGE
  if (start && bytes >= kHugePageBytes) madvise(start, static_cast<size_t>(bytes), MADV_HUGEPAGE);
#else
  (void)start;
  (void)bytes;
#endif
}

void* AllocateOnHugePages(uint64_t bytes) {
  // Rounds up to whole 2 MiB pages, so 3 MiB becomes 4 MiB; this also meets aligned_alloc's rule
  // that the size be a multiple of the alignment. A sum that wraps past UINT64_MAX shows up as
  // rounded < bytes.
  const uint64_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  if (rounded < bytes || rounded > SIZE_MAX) return nullptr;
  void* block = std::aligned_alloc(kHugePageBytes, static_cast<size_t>(rounded));
  AdviseHugePages(block, rounded);
  return block;
}

void SetAvailableMemoryForTest(uint64_t bytes) {
  g_testAvailable = bytes;
}

uint64_t AvailableMemoryBytes() {
  // Any nonzero test value is returned as it is, without reading the file.
  if (uint64_t forced = g_testAvailable.load()) return forced;
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return UINT64_MAX / 2;
  char line[256];
  uint64_t kib = 0;
  bool found = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long value = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
      kib = value;
      found = true;
      break;
    }
  }
  std::fclose(f);
  // A file without a MemAvailable line gives the same large value as an unreadable file.
  return found ? kib * 1024 : UINT64_MAX / 2;
}

}  // namespace platform
