// Replaces the global operator new and delete of the test program with
// malloc and free that note the largest request while armed.

#include "field_viewer/tests/allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Armed flag, read with relaxed order in Note; while it is false, allocations are served but not
// measured.
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};

// Keeps a running maximum: on failure compare_exchange_weak reloads seen, so the loop ends once
// size is not above seen or the store succeeds. E.g. seen 80 and size 800000 store 800000.
void Note(size_t size) {
  if (!g_armed.load(std::memory_order_relaxed)) return;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}

void* Allocate(size_t size) {
  Note(size);
  // malloc(0) may return null, so a zero-byte request asks for 1 byte and only a real failure
  // throws.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t align) {
  Note(size);
  const size_t a = static_cast<size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment: 40 bytes at alignment 32 round
  // to 64; a size of 0 rounds to 0, so one alignment unit is asked for instead.
  const size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace allocation_watch {

// Resets before arming, so the maximum counts only allocations made after this call.
void Arm() {
  g_largest.store(0);
  g_armed.store(true);
}

// Leaves g_largest as it is, so a second Disarm without Arm returns the same value.
size_t Disarm() {
  g_armed.store(false);
  return g_largest.load();
}

}  // namespace allocation_watch

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void* operator new(size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
// Turns the bad_alloc from Allocate into a null result, as the nothrow forms must.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// Every delete form calls free, which releases memory from both malloc and aligned_alloc.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
