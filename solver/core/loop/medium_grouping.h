#pragma once
// MediumGrouping<K>: the nodes of a grid grouped by the exact bits of their
// K medium sums, on pool threads, in time linear in the nodes.
//
// The result is that of one walk over the nodes in order: media numbered
// in the order of their first node, their node counts, and each row as
// runs of one medium (MediumSpan). The work runs in phases, each split over
// the threads:
//   1. bands of rows: each groups its rows with media numbers of its own
//      and sorts its media into partitions by hash;
//   2. partitions: each finds, band by band in row order, whether a medium
//      of its partition is new or was met in an earlier band (and where);
//   3. bands: new media get consecutive numbers after those of the earlier
//      bands, then every medium takes the number of its first meeting;
//   4. partitions add up the node counts; bands renumber their spans.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/core/grid/node_medium.h"
#include "solver/core/loop/node_pass_pool.h"
#include "solver/core/loop/sums_index.h"

namespace kor::core {

template <size_t K>
class MediumGrouping {
 public:
  using Sums = std::array<double, K>;

  // Groups the nX*nY nodes whose sums are columns[0..K-1][n], on threads
  // threads (at least 1). False when the running flag was found clear.
  bool Run(const double* const* columns, int nX, int nY, int threads,
           const std::atomic<int>& running);

  HugePageVector<Sums> sums;         // per medium
  HugePageVector<int64_t> counts;    // nodes per medium
  HugePageVector<MediumSpan> spans;  // every row's runs, row after row
  HugePageVector<int64_t> rowStart;  // nY+1 entries into spans

 private:
  struct Band {
    int rowBegin = 0, rowEnd = 0;
    HugePageVector<int64_t> firstNode;  // by local number: the medium's first node
    HugePageVector<int64_t> counts;
    HugePageVector<MediumSpan> spans;  // local numbers
    std::vector<int64_t> rowSpanEnd;   // per row of the band
    std::vector<HugePageVector<uint32_t>> byPartition;
    HugePageVector<uint8_t> isNew;
    HugePageVector<uint32_t> firstBand, firstLocal;  // where a met medium was first
    HugePageVector<uint32_t> number;                 // global numbers
    bool stopped = false;
  };

  void GroupBand(Band& band, const std::atomic<int>& running);
  SumsBits<K> KeyAt(int64_t n) const {
    SumsBits<K> key;
    for (size_t j = 0; j < K; ++j) key.bits[j] = std::bit_cast<uint64_t>(columns_[j][n]);
    return key;
  }
  void FindFirstMeetings(int partition);

  const double* const* columns_ = nullptr;
  int nX_ = 0;
  std::vector<Band> bands_;
};

template <size_t K>
void MediumGrouping<K>::GroupBand(Band& band, const std::atomic<int>& running) {
  SumsIndex<K> index;
  SumsBits<K> previous{};
  uint32_t previousMedium = UINT32_MAX;
  int64_t n = static_cast<int64_t>(band.rowBegin) * nX_;
  int64_t untilPoll = 100000;
  for (int iy = band.rowBegin; iy < band.rowEnd; ++iy) {
    for (int ix = 0; ix < nX_; ++ix, ++n) {
      if (--untilPoll == 0) {
        untilPoll = 100000;
        if (!running.load(std::memory_order_relaxed)) {
          band.stopped = true;
          return;
        }
      }
      const SumsBits<K> key = KeyAt(n);
      uint32_t medium = previousMedium;
      if (medium == UINT32_MAX || !(key == previous)) {
        bool inserted = false;
        medium = index.FindOrInsert(
            key, [&](uint32_t m) { return KeyAt(band.firstNode[m]); }, inserted);
        if (inserted) {
          band.firstNode.push_back(n);
          band.counts.push_back(0);
        }
        previous = key;
        previousMedium = medium;
      }
      ++band.counts[medium];
      if (ix > 0 && band.spans.back().medium == medium) {
        ++band.spans.back().count;
      } else {
        band.spans.push_back(MediumSpan{ix, 1, medium});
      }
    }
    band.rowSpanEnd.push_back(static_cast<int64_t>(band.spans.size()));
    // A first row with a medium in most of its nodes (a graded medium):
    // room for as many in every row of the band at once.
    if (iy == band.rowBegin && index.Size() * 2 > static_cast<size_t>(nX_))
      index.Reserve(index.Size() * static_cast<size_t>(band.rowEnd - band.rowBegin));
  }
  const size_t partitions = bands_.size();
  band.byPartition.assign(partitions, {});
  const size_t media = band.firstNode.size();
  for (uint32_t m = 0; m < media; ++m) {
    const uint64_t h = HashOf(KeyAt(band.firstNode[m]));
    band.byPartition[(h >> 32) % partitions].push_back(m);
  }
  band.isNew.assign(media, 0);
  band.firstBand.assign(media, 0);
  band.firstLocal.assign(media, 0);
  band.number.assign(media, 0);
}

template <size_t K>
void MediumGrouping<K>::FindFirstMeetings(int partition) {
  SumsIndex<K> index;
  HugePageVector<std::pair<uint32_t, uint32_t>> firstMeeting;  // band, local number
  size_t met = 0;
  for (const Band& band : bands_) met += band.byPartition[partition].size();
  index.Reserve(met);
  firstMeeting.reserve(met);
  for (uint32_t b = 0; b < bands_.size(); ++b) {
    Band& band = bands_[b];
    for (uint32_t m : band.byPartition[partition]) {
      bool inserted = false;
      const uint32_t i = index.FindOrInsert(
          KeyAt(band.firstNode[m]),
          [&](uint32_t j) {
            return KeyAt(bands_[firstMeeting[j].first].firstNode[firstMeeting[j].second]);
          },
          inserted);
      if (inserted) {
        firstMeeting.emplace_back(b, m);
        band.isNew[m] = 1;
      } else {
        band.firstBand[m] = firstMeeting[i].first;
        band.firstLocal[m] = firstMeeting[i].second;
      }
    }
  }
}

template <size_t K>
bool MediumGrouping<K>::Run(const double* const* columns, int nX, int nY, int threads,
                            const std::atomic<int>& running) {
  columns_ = columns;
  nX_ = nX;
  const int count = std::max(1, std::min(threads, std::max(nY, 1)));
  bands_.assign(static_cast<size_t>(count), Band{});
  for (int b = 0; b < count; ++b) {
    bands_[b].rowBegin = static_cast<int>(static_cast<int64_t>(nY) * b / count);
    bands_[b].rowEnd = static_cast<int>(static_cast<int64_t>(nY) * (b + 1) / count);
  }
  NodePassPool pool(count);
  auto group = [&](int b) { GroupBand(bands_[b], running); };
  RunOnEachThread(pool, group);
  for (const Band& band : bands_)
    if (band.stopped) return false;
  auto meet = [&](int p) { FindFirstMeetings(p); };
  RunOnEachThread(pool, meet);

  std::vector<uint32_t> firstNumber(bands_.size() + 1, 0);
  for (size_t b = 0; b < bands_.size(); ++b) {
    uint32_t fresh = 0;
    for (uint8_t isNew : bands_[b].isNew) fresh += isNew;
    firstNumber[b + 1] = firstNumber[b] + fresh;
  }
  sums.resize(firstNumber.back());
  counts.assign(firstNumber.back(), 0);
  auto numberNew = [&](int b) {
    Band& band = bands_[b];
    uint32_t next = firstNumber[b];
    for (size_t m = 0; m < band.firstNode.size(); ++m) {
      if (!band.isNew[m]) continue;
      band.number[m] = next;
      for (size_t j = 0; j < K; ++j) sums[next][j] = columns_[j][band.firstNode[m]];
      ++next;
    }
  };
  RunOnEachThread(pool, numberNew);
  auto numberMet = [&](int b) {
    Band& band = bands_[b];
    for (size_t m = 0; m < band.firstNode.size(); ++m)
      if (!band.isNew[m]) band.number[m] = bands_[band.firstBand[m]].number[band.firstLocal[m]];
  };
  RunOnEachThread(pool, numberMet);

  rowStart.assign(static_cast<size_t>(nY) + 1, 0);
  int64_t spanCount = 0;
  for (const Band& band : bands_) {
    for (int iy = band.rowBegin; iy < band.rowEnd; ++iy)
      rowStart[iy + 1] = spanCount + band.rowSpanEnd[iy - band.rowBegin];
    spanCount += static_cast<int64_t>(band.spans.size());
  }
  spans.resize(static_cast<size_t>(spanCount));
  // A medium's nodes are counted by the one partition that holds it.
  auto finish = [&](int i) {
    for (const Band& band : bands_)
      for (uint32_t m : band.byPartition[i]) counts[band.number[m]] += band.counts[m];
    const Band& band = bands_[i];
    MediumSpan* out = spans.data() + rowStart[band.rowBegin];
    for (const MediumSpan& s : band.spans)
      *out++ = MediumSpan{s.first, s.count, band.number[s.medium]};
  };
  RunOnEachThread(pool, finish);
  bands_.clear();
  return true;
}

}  // namespace kor::core
