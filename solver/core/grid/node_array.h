#pragma once
// NodeArray<T>: the one owning array type of the grid. Every per-node array
// of a step (field levels, accumulators, medium sums) is a NodeArray, so
// alignment, 64-bit sizes and the available-memory check live in one place.
//
// Layout: a single zero-filled block, 64-byte aligned (one cache line, the
// widest vector load; a huge page for arrays of one or more), with the
// element count as a signed 64-bit number.
// Movable, not copyable; the memory is released by the destructor.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/memory.h"

namespace kor::core {

template <class T>
class NodeArray {
 public:
  static constexpr std::size_t kAlignment = 64;

  NodeArray() = default;
  ~NodeArray() { Free(); }
  NodeArray(const NodeArray&) = delete;
  NodeArray& operator=(const NodeArray&) = delete;
  NodeArray(NodeArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        block_(std::exchange(other.block_, nullptr)),
        count_(std::exchange(other.count_, 0)) {}
  NodeArray& operator=(NodeArray&& other) noexcept {
    if (this != &other) {
      Free();
      data_ = std::exchange(other.data_, nullptr);
      block_ = std::exchange(other.block_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }

  // Replaces the contents by count zero-filled elements (left unfilled when
  // zeroFill is false: the caller fills them, so that the threads that will
  // use the pages touch them first). Returns false, and
  // leaves the array empty, when count is negative, the byte size does not
  // fit 64 bits, it exceeds the memory the system reports as available
  // (Linux would otherwise overcommit and kill the process later), or the
  // allocation fails.
  bool Allocate(int64_t count, bool zeroFill = true) {
    Free();
    if (count < 0) return false;
    const uint64_t limit = std::numeric_limits<uint64_t>::max() / sizeof(T) - kAlignment;
    if (static_cast<uint64_t>(count) > limit) return false;
    uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes == 0) bytes = kAlignment;
    if (bytes > platform::AvailableMemoryBytes()) return false;
    if (bytes > std::numeric_limits<std::size_t>::max()) return false;
    // Arrays of a huge page or more lie in huge pages (asked for; zeroing
    // then faults them in). They start some cache lines apart from one
    // another past the page start: arrays read at the same index would
    // otherwise compete for the same cache sets.
    const bool huge = bytes >= platform::kHugePageBytes;
    const uint64_t offset = huge ? NextStagger() : 0;
    void* raw = huge ? platform::AllocateOnHugePages(bytes + offset)
                     : std::aligned_alloc(kAlignment, static_cast<std::size_t>(bytes));
    if (!raw) return false;
    if (zeroFill) std::memset(raw, 0, static_cast<std::size_t>(bytes + offset));
    block_ = raw;
    data_ = reinterpret_cast<T*>(static_cast<char*>(raw) + offset);
    count_ = count;
    return true;
  }

  void Free() {
    std::free(block_);
    block_ = nullptr;
    data_ = nullptr;
    count_ = 0;
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  int64_t size() const { return count_; }
  bool empty() const { return data_ == nullptr; }
  T& operator[](int64_t i) { return data_[i]; }
  const T& operator[](int64_t i) const { return data_[i]; }

 private:
  // 65 cache lines apart, in turn.
  static uint64_t NextStagger() {
    static std::atomic<unsigned> next{0};
    return (next.fetch_add(1, std::memory_order_relaxed) % 16) * 65 * kAlignment;
  }

  T* data_ = nullptr;
  void* block_ = nullptr;  // what was allocated; data_ lies in it
  int64_t count_ = 0;
};

}  // namespace kor::core
