#pragma once
// NodeMedium<Mode>: the medium of every grid node, built once per step.
//
// Set-up: the block builders add their medium values into per-node sum
// columns (SumColumn; X-mode g, N, Y, S, B; H-mode g), all zero at first.
// SetNodeAdmittance then groups the nodes by identical sums into a small
// medium table, converts each medium once into its admittances, describes
// every row as runs of one medium (MediumSpan), and frees the sum columns.
//
// Stepping: the node pass walks a row's runs (StepRun). A run of one
// medium holds its admittances in registers, so no per-node coefficient is
// read at all; a uniform medium costs one run per row (24 bytes) and no
// bytes per node. Where the medium changes from node to node (spans shorter
// than kShortestUniformRun), neighbouring spans whose other admittances
// agree bit for bit form one graded run that reads y0 and y1 per node from
// two compact arrays: 16 bytes per graded node, in place of a 12-byte span
// and a 48-byte table entry fetched per node. Hooks look a node's medium up
// through MediumOf (a binary search in its row spans), which belongs in
// set-up code or sparse node lists, never in a node pass.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "solver/core/grid/huge_page_vector.h"
#include "solver/core/grid/node_array.h"
#include "solver/core/grid/row_bands.h"

namespace kor::core {

class CalculationHost;

// A run of nodes of one medium within one row: columns first .. first+count-1.
struct MediumSpan {
  int32_t first = 0;
  int32_t count = 0;
  uint32_t medium = 0;
};

// A run of the node pass within one row: columns first .. first+count-1.
// A uniform run (graded < 0) has the admittances of medium. A graded run
// reads the y0 and y1 of column c at GradedY(0 or 1)[graded + c - first]
// and its other admittances from medium, the same bits for all its nodes.
struct StepRun {
  int32_t first = 0;
  int32_t count = 0;
  uint32_t medium = 0;
  int64_t graded = -1;
};

template <class Mode>
class NodeMedium {
 public:
  using Admittance = typename Mode::Admittance;
  using Sums = std::array<double, Mode::kMediumSumCount>;

  // Allocates the zero-filled sum columns of nX*nY nodes and forgets any
  // earlier medium. Returns false when an allocation fails.
  bool Allocate(int nX, int nY, bool zeroFill = true);
  void Free();

  int NX() const { return nX_; }
  int NY() const { return nY_; }
  int64_t NodeCount() const { return static_cast<int64_t>(nX_) * nY_; }

  // Sum column of one medium value (0 .. Mode::kMediumSumCount-1) for the
  // block builders; null once the admittances are set.
  double* SumColumn(int slot) { return sums_[slot].data(); }
  bool HasSumColumns() const { return !sums_[0].empty(); }

  // Groups the nodes by their sums into the medium table and the row spans,
  // reporting "n:%.0f" to status pane 1 at every 100000th node and stopping
  // without result (returning false) when running is clear there.
  bool GroupNodesByMedium(const std::atomic<int>& running, CalculationHost& messages);
  // After grouping: the mode's conversion stores the admittances of every
  // medium, then FinishAdmittances frees the sum columns.
  void FinishAdmittances(HugePageVector<Admittance> admittances);

  bool IsReady() const { return ready_; }
  int64_t MediumCount() const { return static_cast<int64_t>(mediumSums_.size()); }
  const Sums& MediumSums(uint32_t m) const { return mediumSums_[m]; }
  int64_t MediumNodeCount(uint32_t m) const { return mediumNodeCounts_[m]; }
  const Admittance& MediumAdmittance(uint32_t m) const { return admittances_[m]; }
  const Admittance* AdmittanceTable() const { return admittances_.data(); }

  // Medium of node n (0 <= n < NodeCount()). Requires: grouping done.
  uint32_t MediumOf(int64_t n) const;
  const Admittance& AdmittanceOf(int64_t n) const { return admittances_[MediumOf(n)]; }
  // The medium sums that the blocks left in node n (g, N, Y, S, B).
  const Sums& SumsOf(int64_t n) const { return mediumSums_[MediumOf(n)]; }

  // Spans of row iy, covering columns 0 .. nX-1 in order.
  const MediumSpan* RowSpansBegin(int iy) const { return spans_.data() + rowStart_[iy]; }
  const MediumSpan* RowSpansEnd(int iy) const { return spans_.data() + rowStart_[iy + 1]; }
  int64_t SpanCount() const { return static_cast<int64_t>(spans_.size()); }

  // Runs of row iy for the node pass, covering columns 0 .. nX-1 in order.
  static constexpr int32_t kShortestUniformRun = 8;
  const StepRun* RowRunsBegin(int iy) const { return runs_.data() + rowRunStart_[iy]; }
  const StepRun* RowRunsEnd(int iy) const { return runs_.data() + rowRunStart_[iy + 1]; }
  const double* GradedY(int j) const { return gradedY_[j].data(); }
  int64_t GradedNodeCount() const { return gradedY_[0].size(); }

  // Bytes the stepping medium occupies (spans, row index, table).
  int64_t SteppingBytes() const;

  // The threads the time loop will step with (0: automatic), so that the
  // runs and the graded arrays are formed on the bands that step them.
  void SetPassThreads(int threads) { passThreads_ = threads; }
  // The row bands of the node pass (NodePassBands) that form the runs and
  // first touch the graded arrays.
  std::vector<RowBand> PassBands() const;

 private:
  int nX_ = 0;
  int nY_ = 0;
  NodeArray<double> sums_[Mode::kMediumSumCount];
  HugePageVector<Sums> mediumSums_;
  HugePageVector<int64_t> mediumNodeCounts_;
  HugePageVector<Admittance> admittances_;
  HugePageVector<MediumSpan> spans_;
  HugePageVector<int64_t> rowStart_;
  HugePageVector<StepRun> runs_;
  HugePageVector<int64_t> rowRunStart_;
  NodeArray<double> gradedY_[2];
  bool ready_ = false;
  int passThreads_ = 0;

  // Forms the runs from the spans, band by band; graded runs only when
  // withGraded. Returns the graded nodes they hold.
  int64_t FormRuns(bool withGraded, const std::vector<RowBand>& bands);
  template <class F>
  static void OnBands(const std::vector<RowBand>& bands, F& f);
};

}  // namespace kor::core
