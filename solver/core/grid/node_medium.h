#pragma once
// NodeMedium<Mode>: the medium of every grid node, built once per step.
//
// Set-up: the block builders add their medium values into per-node sum
// columns (SumColumn; X-mode g, N, Y, S, B; H-mode g), all zero at first.
// SetNodeAdmittance then groups the nodes by identical sums into a small
// medium table, converts each medium once into its admittances, describes
// every row as runs of one medium (MediumSpan), and frees the sum columns.
//
// Stepping: the node pass walks a row's spans with the span's admittances
// held in registers, so no per-node coefficient is read at all; a uniform
// medium costs one span per row (12 bytes) and no bytes per node. Hooks
// look a node's medium up through MediumOf (a binary search in its row),
// which belongs in set-up code or sparse node lists, never in a node pass.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "solver/core/grid/node_array.h"

namespace kor::core {

class CalculationHost;

// A run of nodes of one medium within one row: columns first .. first+count-1.
struct MediumSpan {
  int32_t first = 0;
  int32_t count = 0;
  uint32_t medium = 0;
};

template <class Mode>
class NodeMedium {
 public:
  using Admittance = typename Mode::Admittance;
  using Sums = std::array<double, Mode::kMediumSumCount>;

  // Allocates the zero-filled sum columns of nX*nY nodes and forgets any
  // earlier medium. Returns false when an allocation fails.
  bool Allocate(int nX, int nY);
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
  void FinishAdmittances(std::vector<Admittance> admittances);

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

  // Bytes the stepping medium occupies (spans, row index, table).
  int64_t SteppingBytes() const;

 private:
  int nX_ = 0;
  int nY_ = 0;
  NodeArray<double> sums_[Mode::kMediumSumCount];
  std::vector<Sums> mediumSums_;
  std::vector<int64_t> mediumNodeCounts_;
  std::vector<Admittance> admittances_;
  std::vector<MediumSpan> spans_;
  std::vector<int64_t> rowStart_;
  bool ready_ = false;
};

}  // namespace kor::core
