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

// Running sum of the values a span wrote; used only to test finiteness.
struct SpanSum {
  kernels::Vec2 lanes{};
  double tail = 0.0;
  double Total() const { return (lanes[0] + lanes[1]) + tail; }
};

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

  // Updates nodes n0 .. n0+count-1 of one row, all of one medium.
  static void UpdateSpan(const PhaseArrays& p, const Admittance& y, int64_t n0, int64_t count,
                         int64_t nX, SpanSum& sum) {
    using namespace kernels;
    double* __restrict w = p.written;
    double* __restrict a = p.writtenSum;
    const double* s = p.newest;
    const double* o1 = p.oldest;
    const double* o2 = p.previous;
    const double* b = p.previousSum;
    const Vec2 y0 = Broadcast2(y.y[0]), y1 = Broadcast2(y.y[1]), y2 = Broadcast2(y.y[2]),
               y3 = Broadcast2(y.y[3]), y4 = Broadcast2(y.y[4]), y5 = Broadcast2(y.y[5]);
    int64_t n = n0;
    const int64_t end = n0 + count;
    Vec2 lanes = sum.lanes;
    for (; n + 2 <= end; n += 2) {
      Vec2 r, nw;
      XNodeUpdate(Load2(s + n - 1), Load2(s + n + 1), Load2(s + n - nX), Load2(s + n + nX),
                  Load2(s + n), Load2(o1 + n), Load2(o2 + n), Load2(w + n), Load2(a + n),
                  Load2(b + n), y0, y1, y2, y3, y4, y5, r, nw);
      Store2(a + n, r);
      Store2(w + n, nw);
      lanes += nw;
    }
    sum.lanes = lanes;
    for (; n < end; ++n) {
      double r, nw;
      XNodeUpdate(s[n - 1], s[n + 1], s[n - nX], s[n + nX], s[n], o1[n], o2[n], w[n], a[n], b[n],
                  y.y[0], y.y[1], y.y[2], y.y[3], y.y[4], y.y[5], r, nw);
      a[n] = r;
      w[n] = nw;
      sum.tail += nw;
    }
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

  static void UpdateSpan(const PhaseArrays& p, const Admittance& y, int64_t n0, int64_t count,
                         int64_t nX, SpanSum& sum) {
    using namespace kernels;
    double* __restrict d = p.written;
    const double* s = p.newest;
    const Vec2 y0 = Broadcast2(y.y[0]), y1 = Broadcast2(y.y[1]);
    int64_t n = n0;
    const int64_t end = n0 + count;
    Vec2 lanes = sum.lanes;
    for (; n + 2 <= end; n += 2) {
      const Vec2 nd = HNodeUpdate(Load2(s + n - 1), Load2(s + n + 1), Load2(s + n - nX),
                                  Load2(s + n + nX), Load2(s + n), Load2(d + n), y0, y1);
      Store2(d + n, nd);
      lanes += nd;
    }
    sum.lanes = lanes;
    for (; n < end; ++n) {
      d[n] = HNodeUpdate(s[n - 1], s[n + 1], s[n - nX], s[n + nX], s[n], d[n], y.y[0], y.y[1]);
      sum.tail += d[n];
    }
  }
};

}  // namespace kor::core
