#pragma once
// WallCodeGroups: the nodes of one ABSORBER or MAGNETIC block sorted by
// node code, with the terms of each node's boundary formula precomputed,
// and their update (either mode):
//
//   new = D * (S + a*y*u + b*Y*p) - p,   D = 2 / (w + |a*y| + b*Y)
//
// u = the node's newest level, p = its level before (kept here), y = the
// node's medium term, Y = its load. Cells and neighbour sums: see
// boundary_wall_hook.h. Codes 15 and 16 are held at 0; 17 .. 20 and codes
// outside 1 .. 24 keep the node pass's value; a bad code (1, 2, 4, 5, 8,
// 10) ends the list: the nodes after it are not added and every update
// reports "Bad Absorber or Magnetic Type dddd" after updating the others.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/core/grid/row_bands.h"
#include "solver/core/loop/node_rows.h"

namespace kor::core {

class WallCodeGroups {
 public:
  enum CellKind { kHalf, kThreeQuarter, kQuarter };
  struct CodeGroup {
    int32_t code = 0;
    CellKind kind = kHalf;
    // Neighbour offsets: full1, full2 (three-quarter only), along1, along2.
    int64_t full1 = 0, full2 = 0, along1 = 0, along2 = 0;
    std::vector<int64_t> node;
    std::vector<double> mediumTerm;  // a*y: y/2, 0.75*y or y/4
    std::vector<double> loadTerm;    // b*Y: Y, Y/2 or 1.5*Y
    std::vector<double> factor;      // D
    // p: run state (the card writes its history back here at its end).
    mutable std::vector<double> previous;
    NodeRows rows;  // grouped by PrepareRows
  };

  // Cell kind and neighbour offsets of a code, or false for a code without
  // a boundary formula.
  static bool ShapeOf(int32_t code, int64_t nX, CellKind& kind, int64_t& full1, int64_t& full2,
                      int64_t& along1, int64_t& along2);
  static bool IsBadCode(int32_t code);
  // The four neighbours of n lie in arrays of count nodes (rows not looked at).
  static bool NeighboursInside(int64_t n, int64_t nX, int64_t count) {
    return n >= 1 && n - nX >= 0 && n + nX <= count - 1 && n + 1 <= count - 1;
  }

  // Adds the next node of the block in list order (its neighbours inside
  // the arrays). False once a bad code has ended the list.
  bool Add(int64_t n, int32_t code, double mediumY, double load, int64_t nX);

  // Writes the new level w of the nodes in rows (kEveryRow: every node)
  // from the newest level u. Ranges of a grid's rows once PrepareRows has
  // seen the grid.
  void PrepareRows(int nX, int nY);
  void UpdateRows(const double* u, double* w, RowRange rows);

  const std::vector<CodeGroup>& Groups() const { return groups_; }
  // Adds regions holding the nodes and the nodes beside them.
  void AddRegions(int nX, int nY, std::vector<NodeRegion>& regions) const;
  const std::vector<int64_t>& ZeroNodes() const { return zeroNodes_; }
  // "Bad Absorber or Magnetic Type dddd" when a bad code ended the list.
  const std::string& BadCodeText() const { return badCodeText_; }
  int64_t NodeCount() const;

 private:
  template <int Kind>
  static void UpdateGroup(CodeGroup& g, const double* u, double* w, RowRange rows);
  CodeGroup& GroupOf(int32_t code, int64_t nX);

  std::vector<CodeGroup> groups_;
  std::vector<int64_t> zeroNodes_;  // codes 15 and 16
  NodeRows zeroRows_;
  std::string badCodeText_;
};

// "Bad Absorber or Magnetic Type dddd" for a code of 0 .. 15.
std::string BadWallCodeText(int32_t code);

}  // namespace kor::core
