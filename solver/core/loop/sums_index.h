#pragma once
// SumsIndex<K>: the media met so far, keyed by the exact bits of their K
// medium sums, numbered in the order they were first met. An open-addressing
// table with linear probing, so a lookup is one or two cache lines instead
// of the node walk of a chained map.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "solver/core/grid/huge_page_vector.h"

namespace kor::core {

template <size_t K>
struct SumsBits {
  std::array<uint64_t, K> bits;
  bool operator==(const SumsBits& other) const {
    uint64_t differ = 0;
    for (size_t j = 0; j < K; ++j) differ |= bits[j] ^ other.bits[j];
    return differ == 0;
  }

  static SumsBits Of(const std::array<double, K>& sums) {
    SumsBits key;
    for (size_t j = 0; j < K; ++j) key.bits[j] = std::bit_cast<uint64_t>(sums[j]);
    return key;
  }
};

template <size_t K>
inline uint64_t HashOf(const SumsBits<K>& key) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint64_t b : key.bits) h = (h ^ b) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

// Numbers 0, 1, ... for distinct keys in the order first given. The keys
// stay with the caller, who hands keyOf(number) for comparisons; a slot
// holds the key's hash and number (16 bytes, at most half the slots used).
template <size_t K>
class SumsIndex {
 public:
  SumsIndex() { Rehash(1024); }

  size_t Size() const { return size_; }

  // Room for `expected` keys without growing on the way (a table that
  // doubles from small rehashes every key it holds at every doubling).
  void Reserve(size_t expected) {
    size_t capacity = slots_.size();
    while (capacity < expected * 2) capacity *= 2;
    if (capacity != slots_.size()) Rehash(capacity);
  }

  // The number of key; a new key gets Size() and inserted is set.
  template <class KeyOf>
  uint32_t FindOrInsert(const SumsBits<K>& key, const KeyOf& keyOf, bool& inserted) {
    inserted = false;
    const uint64_t hash = HashOf(key);
    size_t slot = static_cast<size_t>(hash) & mask_;
    for (;; slot = (slot + 1) & mask_) {
      const Slot& at = slots_[slot];
      if (at.number == kEmpty) break;
      if (at.hash == hash && keyOf(at.number) == key) return at.number;
    }
    inserted = true;
    const uint32_t number = static_cast<uint32_t>(size_);
    slots_[slot] = Slot{hash, number};
    if (++size_ * 2 > slots_.size()) Rehash(slots_.size() * 2);
    return number;
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    uint64_t hash = 0;
    uint32_t number = kEmpty;
  };

  void Rehash(size_t capacity) {
    HugePageVector<Slot> slots(capacity);
    const size_t mask = capacity - 1;
    for (const Slot& old : slots_) {
      if (old.number == kEmpty) continue;
      size_t slot = static_cast<size_t>(old.hash) & mask;
      while (slots[slot].number != kEmpty) slot = (slot + 1) & mask;
      slots[slot] = old;
    }
    slots_.swap(slots);
    mask_ = mask;
  }

  HugePageVector<Slot> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace kor::core
