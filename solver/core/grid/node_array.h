#pragma once
// NodeArray<T>: the one owning array type of the grid. Every per-node array
// of a step (field levels, accumulators, medium sums) is a NodeArray, so
// alignment, 64-bit sizes and the available-memory check live in one place.
//
// Layout: a single zero-filled block, 64-byte aligned (one cache line, the
// widest vector load; a huge page for arrays of one or more), with the
// element count as a signed 64-bit number.
// Movable, not copyable; the memory is released by the destructor.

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
      : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}
  NodeArray& operator=(NodeArray&& other) noexcept {
    if (this != &other) {
      Free();
      data_ = std::exchange(other.data_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }

  // Replaces the contents by count zero-filled elements. Returns false, and
  // leaves the array empty, when count is negative, the byte size does not
  // fit 64 bits, it exceeds the memory the system reports as available
  // (Linux would otherwise overcommit and kill the process later), or the
  // allocation fails.
  bool Allocate(int64_t count) {
    Free();
    if (count < 0) return false;
    const uint64_t limit = std::numeric_limits<uint64_t>::max() / sizeof(T) - kAlignment;
    if (static_cast<uint64_t>(count) > limit) return false;
    uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes == 0) bytes = kAlignment;
    if (bytes > platform::AvailableMemoryBytes()) return false;
    if (bytes > std::numeric_limits<std::size_t>::max()) return false;
    // Arrays of a huge page or more start on one and ask for them (zeroing
    // then faults them in).
    const bool huge = bytes >= platform::kHugePageBytes;
    const uint64_t alignment = huge ? platform::kHugePageBytes : kAlignment;
    if (huge) bytes = (bytes + alignment - 1) / alignment * alignment;
    void* raw =
        std::aligned_alloc(static_cast<std::size_t>(alignment), static_cast<std::size_t>(bytes));
    if (!raw) return false;
    if (huge) platform::AdviseHugePages(raw, bytes);
    std::memset(raw, 0, static_cast<std::size_t>(bytes));
    data_ = static_cast<T*>(raw);
    count_ = count;
    return true;
  }

  void Free() {
    std::free(data_);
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
  T* data_ = nullptr;
  int64_t count_ = 0;
};

}  // namespace kor::core
