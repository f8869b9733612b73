#pragma once
// PassRuns: the runs of the node pass row by row. They are the medium's
// runs, except in rows with nodes that hooks hold from the pass (nodes whose
// pass result a hook would put back at once): there the held nodes are cut
// out of the runs, so the pass neither computes nor writes them.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/core/grid/node_medium.h"

namespace kor::core {

class PassRuns {
 public:
  // The runs of every row of medium, without the held nodes (indices of an
  // nX-wide grid; those outside the interior are ignored, repeats allowed).
  template <class Mode>
  void Build(const NodeMedium<Mode>& medium, std::vector<int64_t> held, int nX, int nY) {
    const size_t rows = static_cast<size_t>(std::max(nY, 0));
    std::vector<std::pair<size_t, size_t>> cutRows(rows, {0, 0});
    std::vector<bool> isCut(rows, false);
    cut_.clear();
    SortInteriorNodes(held, nX, nY);
    for (size_t h = 0; h < held.size();) {
      const int iy = static_cast<int>(held[h] / nX);
      const size_t rowEnd =
          static_cast<size_t>(std::find_if(held.begin() + static_cast<std::ptrdiff_t>(h),
                                           held.end(), [&](int64_t n) { return n / nX != iy; }) -
                              held.begin());
      const size_t start = cut_.size();
      CutRow(medium.RowRunsBegin(iy), medium.RowRunsEnd(iy), held.data() + h, held.data() + rowEnd,
             nX);
      cutRows[static_cast<size_t>(iy)] = {start, cut_.size()};
      isCut[static_cast<size_t>(iy)] = true;
      h = rowEnd;
    }
    // Pointers only now that cut_ holds every row.
    rows_.assign(rows, {});
    for (int iy = 0; iy < nY; ++iy) {
      const size_t y = static_cast<size_t>(iy);
      rows_[y] = isCut[y]
                     ? std::pair{cut_.data() + cutRows[y].first, cut_.data() + cutRows[y].second}
                     : std::pair{medium.RowRunsBegin(iy), medium.RowRunsEnd(iy)};
    }
  }

  const StepRun* Begin(int iy) const { return rows_[static_cast<size_t>(iy)].first; }
  const StepRun* End(int iy) const { return rows_[static_cast<size_t>(iy)].second; }

 private:
  // Sorts the nodes, drops repeats and those outside the interior.
  static void SortInteriorNodes(std::vector<int64_t>& nodes, int nX, int nY);
  // Appends the runs of one row without the held nodes (ascending).
  void CutRow(const StepRun* begin, const StepRun* end, const int64_t* heldBegin,
              const int64_t* heldEnd, int nX);

  std::vector<std::pair<const StepRun*, const StepRun*>> rows_;
  std::vector<StepRun> cut_;  // the runs of the rows with held nodes
};

}  // namespace kor::core
