#include "platform/forced_end_files.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

enum SlotState : int { kFree, kBusy, kKept };

// A slot's path is written only by the one who moved it from free to busy,
// and read only by the one who moved it from kept to busy: never both.
struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

constexpr int kSlots = 16;
Slot g_slots[kSlots];

}  // namespace

int KeepForForcedEnd(const char* path) {
  const size_t length = std::strlen(path);
  if (length == 0 || length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kBusy)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].state.store(kKept, std::memory_order_release);
    return i;
  }
  return -1;
}

void ForgetForForcedEnd(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  int expected = kKept;
  g_slots[slot].state.compare_exchange_strong(expected, kFree);
}

void RemoveFilesOfForcedEnd() {
  for (Slot& slot : g_slots) {
    int expected = kKept;
    // Left busy: the process ends, nobody keeps this slot again.
    if (slot.state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire))
      unlink(slot.path);
  }
}

}  // namespace platform
