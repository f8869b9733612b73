/*
 * Builds a row's pass runs without the held nodes: the held list is cleaned to sorted, unique
 * interior nodes, then CutRow splits the medium's runs around them.
 */
#include "solver/core/loop/pass_runs.h"

namespace kor::core {

void PassRuns::SortInteriorNodes(std::vector<int64_t>& nodes, int nX, int nY) {
  std::erase_if(nodes, [&](int64_t n) {
    if (n < 0 || nX < 3) return true;
    const int64_t row = n / nX, column = n % nX;
    return row < 1 || row >= nY - 1 || column < 1 || column >= nX - 1;
  });
  std::sort(nodes.begin(), nodes.end());
  // Sorted and unique, each row's held nodes are contiguous and ascend by column, as CutRow's
  // single forward walk over them needs.
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

void PassRuns::CutRow(const StepRun* begin, const StepRun* end, const int64_t* heldBegin,
                      const int64_t* heldEnd, int nX) {
  const int64_t* held = heldBegin;
  for (const StepRun* r = begin; r != end; ++r) {
    int32_t first = r->first;
    const int32_t stop = r->first + r->count;
    auto add = [&](int32_t to) {
      if (to > first) {
        StepRun piece = *r;
        piece.first = first;
        piece.count = to - first;
        // The graded index moves with the piece's first column: a run from column 4, five wide,
        // graded 10, with column 6 held, gives pieces 4..5 graded 10 and 7..8 graded 13.
        if (r->graded >= 0) piece.graded = r->graded + (first - r->first);
        cut_.push_back(piece);
      }
    };
    while (held != heldEnd && static_cast<int32_t>(*held % nX) < stop) {
      const int32_t column = static_cast<int32_t>(*held % nX);
      if (column >= first) {
        add(column);
        first = column + 1;
      }
      ++held;
    }
    add(stop);
  }
}

}  // namespace kor::core
