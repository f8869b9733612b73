#pragma once
// Template bodies of NodeMedium; instantiated in mode_instantiations.cpp.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/c_locale.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/medium_grouping.h"
#include "solver/core/loop/node_pass_bands.h"
#include "solver/core/loop/node_pass_pool.h"

namespace kor::core {

template <class Mode>
bool NodeMedium<Mode>::Allocate(int nX, int nY, bool zeroFill) {
  Free();
  const int64_t nodes = static_cast<int64_t>(nX) * nY;
  for (auto& column : sums_) {
    if (!column.Allocate(nodes, zeroFill)) {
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
  runs_.clear();
  rowRunStart_.clear();
  for (auto& y : gradedY_) y.Free();
  nX_ = nY_ = 0;
  ready_ = false;
}

// The grouping runs on pool threads (MediumGrouping); the progress texts
// and the flag test of every 100000th node follow on this thread. Media are
// told apart by the exact bits of their sums, so two nodes share
// admittances only when the per-node conversion would have given them the
// same bits anyway.
template <class Mode>
bool NodeMedium<Mode>::GroupNodesByMedium(const std::atomic<int>& running,
                                          CalculationHost& messages) {
  constexpr size_t K = Mode::kMediumSumCount;
  constexpr int64_t kNodesPerThread = 65536;
  const int threads = static_cast<int>(
      std::clamp<int64_t>(NodeCount() / kNodesPerThread, 1, UsableProcessorCount()));
  const double* columns[K];
  for (size_t j = 0; j < K; ++j) columns[j] = sums_[j].data();
  MediumGrouping<K> grouping;
  if (!grouping.Run(columns, nX_, nY_, threads, running)) return false;
  for (int64_t n = 100000; n < NodeCount(); n += 100000) {
    messages.StatusPane1(platform::FormatC("n:%.0f", static_cast<double>(n)));
    if (!running.load(std::memory_order_relaxed)) return false;
  }
  mediumSums_ = std::move(grouping.sums);
  mediumNodeCounts_ = std::move(grouping.counts);
  spans_ = std::move(grouping.spans);
  rowStart_ = std::move(grouping.rowStart);
  return true;
}

// The runs and the graded arrays are formed row band by row band on pool
// threads (the time loop's bands: each band first touches the graded values
// it will step).
template <class Mode>
void NodeMedium<Mode>::FinishAdmittances(HugePageVector<Admittance> admittances) {
  admittances_ = std::move(admittances);
  for (auto& column : sums_) column.Free();
  const std::vector<RowBand> bands = PassBands();
  const int64_t graded = FormRuns(true, bands);
  if (graded > 0) {
    // Without memory for the graded arrays, every span steps on its own.
    if (!gradedY_[0].Allocate(graded, false) || !gradedY_[1].Allocate(graded, false)) {
      for (auto& y : gradedY_) y.Free();
      FormRuns(false, bands);
    } else {
      auto fill = [&](int b) {
        const RowRange rows = BandRowsWithEdges(bands, b, nY_);
        for (int iy = rows.begin; iy < rows.end; ++iy) {
          const StepRun* run = RowRunsBegin(iy);
          for (const MediumSpan* s = RowSpansBegin(iy); s != RowSpansEnd(iy); ++s) {
            while (s->first >= run->first + run->count) ++run;
            if (run->graded < 0) continue;
            for (int32_t c = s->first; c < s->first + s->count; ++c) {
              const int64_t at = run->graded + (c - run->first);
              gradedY_[0][at] = admittances_[s->medium].y[0];
              gradedY_[1][at] = admittances_[s->medium].y[1];
            }
          }
        }
      };
      OnBands(bands, fill);
    }
  }
  ready_ = true;
}

template <class Mode>
std::vector<RowBand> NodeMedium<Mode>::PassBands() const {
  return NodePassBands(nX_, nY_, passThreads_);
}

// f(b) for every band b, on pool threads when there are several.
template <class Mode>
template <class F>
void NodeMedium<Mode>::OnBands(const std::vector<RowBand>& bands, F& f) {
  if (bands.size() <= 1) {
    f(0);
    return;
  }
  NodePassPool pool(static_cast<int>(bands.size()), true);
  RunOnEachThread(pool, f);
}

namespace detail {
// Whether two media agree in the admittances a graded run shares (all but
// y0 and y1), bit for bit.
template <class Admittance>
bool ShareRunAdmittances(const Admittance& a, const Admittance& b) {
  constexpr size_t kCount = sizeof(a.y) / sizeof(a.y[0]);
  return kCount <= 2 || std::memcmp(a.y + 2, b.y + 2, (kCount - 2) * sizeof(double)) == 0;
}
}  // namespace detail

// Each band forms the runs of its rows with graded offsets from 0; they are
// then joined in row order, each band's offsets moved past the earlier ones.
template <class Mode>
int64_t NodeMedium<Mode>::FormRuns(bool withGraded, const std::vector<RowBand>& bands) {
  struct Part {
    std::vector<StepRun> runs;
    std::vector<int64_t> rowRuns;  // per row: its first run in runs
    int64_t graded = 0;
  };
  std::vector<Part> parts(std::max<size_t>(bands.size(), 1));
  auto form = [&](int b) {
    Part& part = parts[b];
    const RowRange rows = BandRowsWithEdges(bands, b, nY_);
    for (int iy = rows.begin; iy < rows.end; ++iy) {
      part.rowRuns.push_back(static_cast<int64_t>(part.runs.size()));
      bool inGraded = false;  // the last run of this row is graded
      for (const MediumSpan* s = RowSpansBegin(iy); s != RowSpansEnd(iy); ++s) {
        if (!withGraded || s->count >= kShortestUniformRun) {
          part.runs.push_back(StepRun{s->first, s->count, s->medium, -1});
          inGraded = false;
        } else if (inGraded && detail::ShareRunAdmittances(admittances_[part.runs.back().medium],
                                                           admittances_[s->medium])) {
          part.runs.back().count += s->count;
          part.graded += s->count;
        } else {
          part.runs.push_back(StepRun{s->first, s->count, s->medium, part.graded});
          part.graded += s->count;
          inGraded = true;
        }
      }
    }
  };
  OnBands(bands, form);
  runs_.clear();
  rowRunStart_.assign(static_cast<size_t>(nY_) + 1, 0);
  int64_t graded = 0;
  for (size_t b = 0; b < parts.size(); ++b) {
    const RowRange rows = BandRowsWithEdges(bands, static_cast<int>(b), nY_);
    for (int iy = rows.begin; iy < rows.end; ++iy)
      rowRunStart_[iy] = static_cast<int64_t>(runs_.size()) + parts[b].rowRuns[iy - rows.begin];
    for (StepRun run : parts[b].runs) {
      if (run.graded >= 0) run.graded += graded;
      runs_.push_back(run);
    }
    graded += parts[b].graded;
  }
  rowRunStart_[nY_] = static_cast<int64_t>(runs_.size());
  return graded;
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
      admittances_.size() * sizeof(Admittance) + mediumSums_.size() * sizeof(Sums) +
      runs_.size() * sizeof(StepRun) + rowRunStart_.size() * sizeof(int64_t) +
      2 * gradedY_[0].size() * sizeof(double));
}

}  // namespace kor::core
