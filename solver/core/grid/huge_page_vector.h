#pragma once
// HugePageVector<T>: a std::vector whose blocks of a huge page or more lie
// on huge pages (asked for; only a hint). The set-up of a graded grid fills
// tables of millions of entries once (media, spans, hash slots); on 4 KiB
// pages every new page of them costs a fault, and on a virtual machine the
// faults took longer than the grouping itself.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/memory.h"

namespace kor::core {

template <class T>
struct HugePageAllocator {
  using value_type = T;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < platform::kHugePageBytes)
      return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
    void* block = platform::AllocateOnHugePages(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < platform::kHugePageBytes)
      ::operator delete (p, std::align_val_t{alignof(T)});
    else
      std::free(p);
  }

  template <class U>
  bool operator==(const HugePageAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

}  // namespace kor::core
