#pragma once
// The compile-time solver mode. Everything the loop, the threading, the
// grid arrays and the benchmark do is written once against a Mode type;
// the two modes differ only in what this header lists:
//
//                          XModeTraits (kor_vxx)     HModeTraits (kor_vxh)
//   time levels            4, rotating               2, alternating
//   accumulators           2 neighbour sums          none
//   time steps per turn    4                         2
//   admittances per medium 6 (y0..y5)                2 (y0, y1)
//   medium sums per node   5 (g, N, Y, S, B)         1 (g)
//   node update            XNodeUpdate               HNodeUpdate
//   block memory figure    568 + 88 per node         552 + 56 per node
//   statistics per node    96 (112 multi-step)       32 (96 multi-step)
//
// Phase k of a turn writes level slot k. The slot helpers below name what
// phase k reads so that hooks never compute slots themselves.

#include <cstdint>

#include "solver/core/grid/node_state.h"
#include "solver/core/grid/node_update_kernels.h"

namespace kor::core {

// The six admittances of one X-mode medium (before SetNodeAdmittance the
// same slots of a node hold the medium sums g, N, Y, S, B):
// y0 node factor 2/D, y1 permittivity term, y2 loss (with conductivity),
// y3 magnetised-plasma term, y4 recurrence coefficient, y5 = y4*y3/4.
struct SNodeAdmittance {
  double y[6] = {};
};

// The two admittances of one H-mode medium: y0 medium term, y1 = 2/(|y0|+4).
struct SNodeAdmittanceH {
  double y[2] = {};
};

// Whether the values a span wrote are all finite: it adds v - v of each,
// zero for a finite v and NaN for an infinite or NaN one. Unlike a sum of
// the values it cannot overflow, and totals of several spans give the same
// verdict in any order (zero, or NaN), so it does not depend on the bands.
struct SpanSum {
  kernels::Vec2 lanes{};
  double tail = 0.0;
  // Zero while every value was finite, else NaN.
  double Total() const { return (lanes[0] + lanes[1]) + tail; }
};

// Where a run of nodes takes its admittances from: one medium for all of
// them, or, for a graded run, y0 and y1 per node from arrays starting at the
// run's first node and the rest from a medium all its nodes share.
template <class Admittance>
struct UniformAdmittances {
  const Admittance& y;
  template <int j, class V>
  [[gnu::always_inline]] V Get(int64_t) const {
    return kernels::Broadcast<V>(y.y[j]);
  }
};
template <class Admittance>
struct GradedAdmittances {
  const double* y0;
  const double* y1;
  const Admittance& shared;
  template <int j, class V>
  [[gnu::always_inline]] V Get(int64_t i) const {
    if constexpr (j == 0) return kernels::Load<V>(y0 + i);
    if constexpr (j == 1) return kernels::Load<V>(y1 + i);
    return kernels::Broadcast<V>(shared.y[j]);
  }
};

// Calls node(i) for i = 0 .. count-1, V lanes at a time and the rest one
// by one, and adds the finiteness of the values written to sum.
template <class V, class Node>
[[gnu::always_inline]] inline void SweepRun(int64_t count, SpanSum& sum, Node node) {
  int64_t i = 0;
  V lanes{};
  for (; i + kernels::kLanes<V> <= count; i += kernels::kLanes<V>) {
    const V v = node.template operator()<V>(i);
    lanes += v - v;
  }
  for (int l = 0; l < kernels::kLanes<V>; l += 2)
    sum.lanes += kernels::Vec2{lanes[l], lanes[l + 1]};
  for (; i < count; ++i) {
    const double v = node.template operator()<double>(i);
    sum.tail += v - v;
  }
}

struct XModeTraits {
  static constexpr const char* kName = "X";
  static constexpr int kLevelCount = 4;
  static constexpr int kAccumulatorCount = 2;
  static constexpr int kPhasesPerTurn = 4;
  static constexpr int kMediumSumCount = 5;  // g, N, Y, S, B
  using Admittance = SNodeAdmittance;
  // The memory figure of a block-list entry: a record and a node entry.
  static constexpr int64_t kBlockRecordBytes = 568;
  static constexpr int64_t kBlockNodeBytes = 88;
  // The statistics' memory estimate per grid node, without and with a
  // multi-step field integration.
  static constexpr double kStatisticsNodeBytes = 96;
  static constexpr double kStatisticsMultiStepNodeBytes = 112;

  static constexpr int WrittenLevel(int k) { return k; }
  static constexpr int NewestLevel(int k) { return (k + 3) & 3; }    // level m
  static constexpr int PreviousLevel(int k) { return (k + 2) & 3; }  // level m-1
  static constexpr int OldestLevel(int k) { return (k + 1) & 3; }    // level m-2
  // Accumulator indices (0 = slot 4, 1 = slot 5).
  static constexpr int WrittenAccumulator(int k) { return 1 - (k & 1); }
  static constexpr int ReadAccumulator(int k) { return k & 1; }

  // The arrays of phase k by age.
  struct PhaseArrays {
    double* written;            // level m+1, holding level m-3 until written
    const double* newest;       // level m
    const double* previous;     // level m-1
    const double* oldest;       // level m-2
    double* writtenSum;         // r of two steps back, overwritten by this step's r
    const double* previousSum;  // r of the previous step
  };
  static PhaseArrays ArraysOfPhase(const SNodeState& st, int k) {
    return {.written = st.level[WrittenLevel(k)],
            .newest = st.level[NewestLevel(k)],
            .previous = st.level[PreviousLevel(k)],
            .oldest = st.level[OldestLevel(k)],
            .writtenSum = st.accumulator[WrittenAccumulator(k)],
            .previousSum = st.accumulator[ReadAccumulator(k)]};
  }

  // Updates nodes n0 .. n0+count-1 of one row, V lanes at a time, with
  // the admittances of Coefficients (UniformAdmittances, GradedAdmittances).
  template <class V, class Coefficients>
  [[gnu::always_inline]] static void UpdateRun(const PhaseArrays& p, const Coefficients& y,
                                               int64_t n0, int64_t count, int64_t nX,
                                               SpanSum& sum) {
    using kernels::Load;
    double* __restrict w = p.written;
    double* __restrict a = p.writtenSum;
    const double* s = p.newest;
    const double* o1 = p.oldest;
    const double* o2 = p.previous;
    const double* b = p.previousSum;
    SweepRun<V>(
        count, sum, [&]<class T>(int64_t i) __attribute__((always_inline)) {
          const int64_t n = n0 + i;
          T r, nw;
          kernels::XNodeUpdate(Load<T>(s + n - 1), Load<T>(s + n + 1), Load<T>(s + n - nX),
                               Load<T>(s + n + nX), Load<T>(s + n), Load<T>(o1 + n),
                               Load<T>(o2 + n), Load<T>(w + n), Load<T>(a + n), Load<T>(b + n),
                               y.template Get<0, T>(i), y.template Get<1, T>(i),
                               y.template Get<2, T>(i), y.template Get<3, T>(i),
                               y.template Get<4, T>(i), y.template Get<5, T>(i), r, nw);
          kernels::Store(a + n, r);
          kernels::Store(w + n, nw);
          return nw;
        });
  }
  // A span of one medium at the width every processor has.
  static void UpdateSpan(const PhaseArrays& p, const Admittance& y, int64_t n0, int64_t count,
                         int64_t nX, SpanSum& sum) {
    UpdateRun<kernels::Vec2>(p, UniformAdmittances<Admittance>{y}, n0, count, nX, sum);
  }
};

struct HModeTraits {
  static constexpr const char* kName = "H";
  static constexpr int kLevelCount = 2;
  static constexpr int kAccumulatorCount = 0;
  static constexpr int kPhasesPerTurn = 2;
  static constexpr int kMediumSumCount = 1;  // g
  using Admittance = SNodeAdmittanceH;
  // Smaller record and node entry (four values, no saved port nodes).
  static constexpr int64_t kBlockRecordBytes = 552;
  static constexpr int64_t kBlockNodeBytes = 56;
  static constexpr double kStatisticsNodeBytes = 32;
  static constexpr double kStatisticsMultiStepNodeBytes = 96;

  static constexpr int WrittenLevel(int k) { return k; }
  static constexpr int NewestLevel(int k) { return 1 - k; }

  struct PhaseArrays {
    double* written;       // level m+1, holding level m-1 until written
    const double* newest;  // level m
  };
  static PhaseArrays ArraysOfPhase(const SNodeState& st, int k) {
    return {.written = st.level[WrittenLevel(k)], .newest = st.level[NewestLevel(k)]};
  }

  template <class V, class Coefficients>
  [[gnu::always_inline]] static void UpdateRun(const PhaseArrays& p, const Coefficients& y,
                                               int64_t n0, int64_t count, int64_t nX,
                                               SpanSum& sum) {
    using kernels::Load;
    double* __restrict d = p.written;
    const double* s = p.newest;
    SweepRun<V>(
        count, sum, [&]<class T>(int64_t i) __attribute__((always_inline)) {
          const int64_t n = n0 + i;
          const T nd = kernels::HNodeUpdate(
              Load<T>(s + n - 1), Load<T>(s + n + 1), Load<T>(s + n - nX), Load<T>(s + n + nX),
              Load<T>(s + n), Load<T>(d + n), y.template Get<0, T>(i), y.template Get<1, T>(i));
          kernels::Store(d + n, nd);
          return nd;
        });
  }
  static void UpdateSpan(const PhaseArrays& p, const Admittance& y, int64_t n0, int64_t count,
                         int64_t nX, SpanSum& sum) {
    UpdateRun<kernels::Vec2>(p, UniformAdmittances<Admittance>{y}, n0, count, nX, sum);
  }
};

}  // namespace kor::core
