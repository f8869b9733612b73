/*
 * The loops that feed Mode::UpdateRun are set up here. PassRow walks one row's runs in passRuns_
 * and clips each to the interior columns and to the requested column range. It hands a uniform run
 * its table entry, and a graded run pointers into the medium's graded y0/y1 arrays. The three
 * PassBand overloads only choose which rows and columns a band steps. These are a chunk of its
 * rows, its tiles or seams, or its zone rows and strips. Each overload adds its SpanSum into the
 * band's own BandWork. The SSE2/AVX2/AVX-512 wrappers fix the vector width behind one void*
 * signature.
 */
#pragma once
// The band passes of NodePassRunner: one band's rows of a node pass, of a
// phase block or of the zones, built once per vector width from one kernel
// (Mode::UpdateRun); Start picks the widest the processor has.

#include <algorithm>

#include "solver/core/loop/node_pass_runner.h"

namespace kor::core {

// The node pass of one row at vector width V: each run's interior nodes
// (columns 1 .. nX-2) with the run's admittances.
template <class Mode>
template <class V>
[[gnu::always_inline]] inline void NodePassRunner<Mode>::PassRow(
    const NodePassRunner& runner, const typename Mode::PhaseArrays& arrays, int iy,
    ColumnRange columns, SpanSum& sum) {
  // columns.end is exclusive, so with nX = 10 and columns {0, 10} the stepped columns are 1 ..
  // min(10, 9) - 1 = 8, leaving both edge columns alone.
  const int nX = runner.view_.nX;
  const int firstColumn = std::max(columns.begin, 1);
  const int lastColumn = std::min(columns.end, nX - 1) - 1;
  const NodeMedium<Mode>& medium = runner.medium_;
  const auto* table = medium.AdmittanceTable();
  const int64_t rowStart = static_cast<int64_t>(iy) * nX;
  const StepRun* end = runner.passRuns_.End(iy);
  for (const StepRun* r = runner.passRuns_.Begin(iy); r != end; ++r) {
    // The run is cut to [firstColumn, lastColumn]; a run of first 7 and count 5 with lastColumn 8
    // steps only columns 7 and 8.
    const int first = std::max(r->first, firstColumn);
    const int last = std::min(r->first + r->count - 1, lastColumn);
    if (last < first) continue;
    const int64_t n0 = rowStart + first;
    const int64_t count = last - first + 1;
    // A negative graded offset marks a uniform run: every node takes the same table entry.
    if (r->graded < 0) {
      Mode::template UpdateRun<V>(arrays, UniformAdmittances<Admittance>{table[r->medium]}, n0,
                                  count, nX, sum);
    } else {
      // The graded values of a run start at its own first column, so clipping shifts the offset:
      // graded 100, run first 3, stepped first 5 gives at = 102.
      const int64_t at = r->graded + (first - r->first);
      Mode::template UpdateRun<V>(
          arrays,
          GradedAdmittances<Admittance>{medium.GradedY(0) + at, medium.GradedY(1) + at,
                                        table[r->medium]},
          n0, count, nX, sum);
    }
  }
}

template <class Mode>
template <class V>
[[gnu::always_inline]] inline void NodePassRunner<Mode>::PassBand(const PassJob& job, int band) {
  NodePassRunner& runner = *job.runner;
  const RowBand rows = runner.bands_[band];
  // work.rows is the chunk currently stepped, so only the band's rows inside it are passed.
  BandWork& work = runner.work_[band];
  const RowRange limit = work.rows;
  SpanSum sum;
  const ColumnRange all{1, runner.view_.nX - 1};
  const int end = std::min(rows.rowEnd, limit.end);
  for (int iy = std::max(rows.rowBegin, limit.begin); iy < end; ++iy)
    PassRow<V>(runner, job.arrays, iy, all, sum);
  // The sum is accumulated locally and added to the shared band figure once per call.
  work.passSum += sum.Total();
}

// One band's part of a phase block: its tiles, or the seams it finishes.
template <class Mode>
template <class V>
[[gnu::always_inline]] inline void NodePassRunner<Mode>::PassBand(const BlockJob& job, int band) {
  NodePassRunner& runner = *job.runner;
  // Phase j of the block keeps its own sum and its own column range from the plan.
  SpanSum* sums = runner.work_[band].blockSum;
  auto row = [&](int iy, int j) __attribute__((always_inline)) {
    PassRow<V>(runner, job.arrays[j], iy, runner.plan_.columns.At(j), sums[j]);
  };
  // A band does either its tiles or, in the second job of a block, the seams between them.
  if (!job.seams) {
    for (const BlockTile& tile : runner.plan_.tiles[band])
      ForSkewedRows(
          job.depth, [&](int j) { return tile.RowsAt(j); }, row);
  } else {
    for (int seam : runner.plan_.seams[band])
      ForSkewedRows(
          job.depth, [&](int j) { return SeamRowsAt(seam, j); }, row);
  }
}

// The zones of phase j: whole rows in the row zones, the strips in the
// other interior rows.
template <class Mode>
template <class V>
[[gnu::always_inline]] inline void NodePassRunner<Mode>::PassBand(const ZoneJob& job, int band) {
  NodePassRunner& runner = *job.runner;
  const BlockColumns& columns = runner.plan_.columns;
  const ColumnRange all{1, runner.view_.nX - 1};
  // Unsplit, every interior row is a candidate, limited only by the band's current chunk.
  const RowRange whole = job.split
                             ? RowRange{runner.bands_[band].rowBegin, runner.bands_[band].rowEnd}
                             : RowRange{1, runner.view_.nY - 1};
  BandWork& work = runner.work_[band];
  const RowRange limit = work.rows;
  const RowRange rows{std::max(whole.begin, limit.begin), std::min(whole.end, limit.end)};
  SpanSum& sum = work.zoneSum;
  auto row = [&](int iy, ColumnRange cols) { PassRow<V>(runner, job.arrays, iy, cols, sum); };
  // Without side strips, only the zone rows are stepped, across all interior columns.
  if (!columns.stripLeft && !columns.stripRight) {
    for (const BlockZone& zone : runner.plan_.zones) {
      const RowRange z = zone.RowsAt(job.j);
      for (int iy = std::max(z.begin, rows.begin); iy < std::min(z.end, rows.end); ++iy)
        row(iy, all);
    }
    return;
  }
  const ColumnRange left = columns.LeftStripAt(job.j), right = columns.RightStripAt(job.j);
  auto zone = runner.plan_.zones.begin();
  const auto zonesEnd = runner.plan_.zones.end();
  for (int iy = rows.begin; iy < rows.end; ++iy) {
    while (zone != zonesEnd && zone->RowsAt(job.j).end <= iy) ++zone;
    // Rows inside a zone are stepped whole; other rows only in their non-empty left and right
    // strips.
    if (zone != zonesEnd && zone->RowsAt(job.j).begin <= iy) {
      row(iy, all);
    } else {
      if (left.begin < left.end) row(iy, left);
      if (right.begin < right.end) row(iy, right);
    }
  }
}

template <class Mode>
template <class Job>
void NodePassRunner<Mode>::PassBandSse2(void* job, int band) {
  PassBand<kernels::Vec2>(*static_cast<const Job*>(job), band);
}
// The target attribute builds this body with AVX2 instructions, so it may run only on processors
// that have them.
template <class Mode>
template <class Job>
[[gnu::target("avx2")]] void NodePassRunner<Mode>::PassBandAvx2(void* job, int band) {
  PassBand<kernels::Vec4>(*static_cast<const Job*>(job), band);
}
template <class Mode>
template <class Job>
[[gnu::target("avx512f")]] void NodePassRunner<Mode>::PassBandAvx512(void* job, int band) {
  PassBand<kernels::Vec8>(*static_cast<const Job*>(job), band);
}

template <class Mode>
template <class Job>
typename NodePassRunner<Mode>::BandPass NodePassRunner<Mode>::BandPassFor(int lanes) {
  // The requested width is lowered to what the processor supports: lanes 8 on an AVX2-only
  // processor gives the Vec4 pass, and lanes below 4 give Vec2.
  if (lanes >= 8 && __builtin_cpu_supports("avx512f")) return &NodePassRunner::PassBandAvx512<Job>;
  if (lanes >= 4 && __builtin_cpu_supports("avx2")) return &NodePassRunner::PassBandAvx2<Job>;
  return &NodePassRunner::PassBandSse2<Job>;
}

}  // namespace kor::core
