#pragma once
// Template bodies of NodeMedium; instantiated in mode_instantiations.cpp.

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/c_locale.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/host/calculation_host.h"

namespace kor::core {

template <class Mode>
bool NodeMedium<Mode>::Allocate(int nX, int nY) {
  Free();
  const int64_t nodes = static_cast<int64_t>(nX) * nY;
  for (auto& column : sums_) {
    if (!column.Allocate(nodes)) {
      Free();
      return false;
    }
  }
  nX_ = nX;
  nY_ = nY;
  return true;
}

template <class Mode>
void NodeMedium<Mode>::Free() {
  for (auto& column : sums_) column.Free();
  mediumSums_.clear();
  mediumNodeCounts_.clear();
  admittances_.clear();
  spans_.clear();
  rowStart_.clear();
  nX_ = nY_ = 0;
  ready_ = false;
}

namespace detail {
template <size_t K>
struct SumsBits {
  std::array<uint64_t, K> bits;
  bool operator==(const SumsBits&) const = default;
};
template <size_t K>
struct SumsBitsHash {
  size_t operator()(const SumsBits<K>& key) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t b : key.bits) h = (h ^ b) * 0x100000001B3ull + (h >> 29);
    return static_cast<size_t>(h);
  }
};
}  // namespace detail

template <class Mode>
bool NodeMedium<Mode>::GroupNodesByMedium(const std::atomic<int>& running,
                                          CalculationHost& messages) {
  constexpr size_t K = Mode::kMediumSumCount;
  using Key = detail::SumsBits<K>;
  // Media are told apart by the exact bits of their sums, so two nodes share
  // admittances only when the per-node conversion would have given them the
  // same bits anyway.
  std::unordered_map<Key, uint32_t, detail::SumsBitsHash<K>> index;
  mediumSums_.clear();
  mediumNodeCounts_.clear();
  spans_.clear();
  rowStart_.assign(static_cast<size_t>(nY_) + 1, 0);
  Key previous{};
  uint32_t previousMedium = UINT32_MAX;
  int64_t n = 0;
  for (int iy = 0; iy < nY_; ++iy) {
    rowStart_[iy] = static_cast<int64_t>(spans_.size());
    for (int ix = 0; ix < nX_; ++ix, ++n) {
      if (n > 0 && n % 100000 == 0) {
        messages.StatusPane1(platform::FormatC("n:%.0f", static_cast<double>(n)));
        if (!running.load(std::memory_order_relaxed)) return false;
      }
      Key key;
      for (size_t j = 0; j < K; ++j) key.bits[j] = std::bit_cast<uint64_t>(sums_[j][n]);
      uint32_t medium = previousMedium;
      if (medium == UINT32_MAX || !(key == previous)) {
        auto [it, inserted] = index.try_emplace(key, static_cast<uint32_t>(mediumSums_.size()));
        if (inserted) {
          Sums values;
          for (size_t j = 0; j < K; ++j) values[j] = sums_[j][n];
          mediumSums_.push_back(values);
          mediumNodeCounts_.push_back(0);
        }
        medium = it->second;
        previous = key;
        previousMedium = medium;
      }
      ++mediumNodeCounts_[medium];
      if (ix > 0 && spans_.back().medium == medium) {
        ++spans_.back().count;
      } else {
        spans_.push_back(MediumSpan{ix, 1, medium});
      }
    }
  }
  rowStart_[nY_] = static_cast<int64_t>(spans_.size());
  return true;
}

template <class Mode>
void NodeMedium<Mode>::FinishAdmittances(std::vector<Admittance> admittances) {
  admittances_ = std::move(admittances);
  for (auto& column : sums_) column.Free();
  ready_ = true;
}

template <class Mode>
uint32_t NodeMedium<Mode>::MediumOf(int64_t n) const {
  const int iy = static_cast<int>(n / nX_);
  const int32_t ix = static_cast<int32_t>(n - static_cast<int64_t>(iy) * nX_);
  const MediumSpan* begin = RowSpansBegin(iy);
  const MediumSpan* end = RowSpansEnd(iy);
  const MediumSpan* after =
      std::upper_bound(begin, end, ix, [](int32_t x, const MediumSpan& s) { return x < s.first; });
  return (after - 1)->medium;
}

template <class Mode>
int64_t NodeMedium<Mode>::SteppingBytes() const {
  return static_cast<int64_t>(
      spans_.size() * sizeof(MediumSpan) + rowStart_.size() * sizeof(int64_t) +
      admittances_.size() * sizeof(Admittance) + mediumSums_.size() * sizeof(Sums));
}

}  // namespace kor::core
