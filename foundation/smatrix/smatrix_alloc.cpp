/*
 * Allocation with a test hook that fails one chosen allocation. An atomic countdown is decremented
 * by each SmtAlloc while it is not negative, and the call that finds it at zero returns null and
 * reports code 1. The sizes of successful allocations add to a running byte total.
 */
#include "foundation/smatrix/smatrix_alloc.h"

#include <atomic>
#include <cstdlib>

namespace kor {

namespace {
std::atomic<int> g_allocationsBeforeFailure{-1};
std::atomic<uint64_t> g_bytesAllocated{0};

bool InjectedFailure() {
  int left = g_allocationsBeforeFailure.load();
  // The compare-exchange retries when another thread changed the count, so one call sees zero.
  while (left >= 0) {
    if (g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) return left == 0;
  }
  return false;
}
}  // namespace

void* SmtAlloc(size_t size) {
  void* block = InjectedFailure() ? nullptr : std::malloc(size > 0 ? size : 1);
  if (!block) SmtReportError(1);
  if (block) g_bytesAllocated += size;
  return block;
}

void SmtFree(void* block) {
  std::free(block);
}

int SmtReportError(int, const char*) {
  return 0;
}

void SmtTrace(const char*) {}

void SmtFailAllocationAfterForTest(int successes) {
  g_allocationsBeforeFailure = successes;
}

uint64_t SmtBytesAllocatedForTest() {
  return g_bytesAllocated;
}

}  // namespace kor
