/*
 * Sorts the nodes of one wall block into groups by node code and applies each group's boundary
 * formula on every step of time. Add classifies each node as it arrives: codes 15 and 16 go to a
 * list written as 0, a bad code stops all later adds, a code found in kShapes joins its group with
 * its medium, load and factor terms precomputed, and any other code is dropped so the node keeps
 * its node-pass value. PrepareRows builds the row ranges of the zero list and of every group, and
 * UpdateRows then writes the zeros first and each group after them.
 */
#include "solver/core/features/wall_code_groups.h"

#include <cmath>

namespace kor::core {
namespace {

// kind is cast straight to CellKind in ShapeOf, so 0, 1 and 2 must stay in the enum's order.
struct CodeShape {
  int32_t code;
  int kind;  // 0 half, 1 three-quarter, 2 quarter
  // Offsets as multiples: 'L' -1, 'R' +1, 'D' -nX, 'U' +nX; 0 = none.
  char full1, full2, along1, along2;
};

// The operand order of each formula (full neighbours first, then the two
// along the wall) as the update table writes it.
constexpr CodeShape kShapes[] = {
    {7, 0, 'D', 0, 'L', 'R'},   {11, 0, 'R', 0, 'U', 'D'},   {13, 0, 'U', 0, 'L', 'R'},
    {14, 0, 'L', 0, 'U', 'D'},  {3, 1, 'R', 'D', 'L', 'U'},  {6, 1, 'L', 'D', 'U', 'R'},
    {9, 1, 'U', 'R', 'L', 'D'}, {12, 1, 'L', 'U', 'R', 'D'}, {21, 2, 0, 0, 'L', 'U'},
    {22, 2, 0, 0, 'U', 'R'},    {23, 2, 0, 0, 'R', 'D'},     {24, 2, 0, 0, 'L', 'D'},
};

// Turns a side letter into a node-index step on a row-major grid; with nX = 7, 'U' gives +7 and
// 'D' gives -7, and 0 or any other char gives 0.
int64_t Offset(char side, int64_t nX) {
  switch (side) {
    case 'L':
      return -1;
    case 'R':
      return 1;
    case 'D':
      return -nX;
    case 'U':
      return nX;
    default:
      return 0;
  }
}

}  // namespace

// Writes the low four bits of the code, highest first; code 10 gives "...Type 1010". Bits above
// bit 3 are ignored.
std::string BadWallCodeText(int32_t code) {
  std::string text = "Bad Absorber or Magnetic Type ";
  for (int bit = 3; bit >= 0; --bit) text += (code >> bit) & 1 ? '1' : '0';
  return text;
}

// Linear scan of the twelve shapes; when the code is not there, false is returned and the outputs
// are left as they were.
bool WallCodeGroups::ShapeOf(int32_t code, int64_t nX, CellKind& kind, int64_t& full1,
                             int64_t& full2, int64_t& along1, int64_t& along2) {
  for (const CodeShape& s : kShapes) {
    if (s.code != code) continue;
    kind = static_cast<CellKind>(s.kind);
    full1 = Offset(s.full1, nX);
    full2 = Offset(s.full2, nX);
    along1 = Offset(s.along1, nX);
    along2 = Offset(s.along2, nX);
    return true;
  }
  return false;
}

bool WallCodeGroups::IsBadCode(int32_t code) {
  // Only codes 1, 2, 4, 5, 8 and 10 count as bad; 0, 17 .. 20 and codes above 24 are not bad, they
  // just have no shape.
  return code == 1 || code == 2 || code == 4 || code == 5 || code == 8 || code == 10;
}

// Finds the code's group or appends a new one with its offsets filled in; the returned reference
// stays valid only until a later call appends another group.
WallCodeGroups::CodeGroup& WallCodeGroups::GroupOf(int32_t code, int64_t nX) {
  for (CodeGroup& g : groups_)
    if (g.code == code) return g;
  CodeGroup g;
  g.code = code;
  ShapeOf(code, nX, g.kind, g.full1, g.full2, g.along1, g.along2);
  groups_.push_back(std::move(g));
  return groups_.back();
}

bool WallCodeGroups::Add(int64_t n, int32_t code, double mediumY, double load, int64_t nX) {
  // Once a bad code has been seen, every later node is refused, so the block's list ends there.
  if (!badCodeText_.empty()) return false;
  if (code == 15 || code == 16) {
    zeroNodes_.push_back(n);
    // Resets the zero rows to an ungrouped list of the new size; PrepareRows later groups them by
    // grid row.
    zeroRows_ = NodeRows(zeroNodes_.size());
    return true;
  }
  if (IsBadCode(code)) {
    badCodeText_ = BadWallCodeText(code);
    return false;
  }
  CellKind kind;
  int64_t f1, f2, a1, a2;
  // Such a node is dropped yet Add still returns true, so later nodes are still taken.
  if (!ShapeOf(code, nX, kind, f1, f2, a1, a2)) return true;  // 17 .. 20, outside 1 .. 24
  CodeGroup& g = GroupOf(code, nX);
  const double yy = mediumY;
  g.node.push_back(n);
  switch (g.kind) {
    case kHalf:
      g.mediumTerm.push_back(yy / 2);
      g.loadTerm.push_back(load);
      // Example: yy = 2, load = 0.5 gives mediumTerm 1, loadTerm 0.5 and factor 2 / (2 + 1 + 0.5),
      // about 0.571.
      g.factor.push_back(2 / (2 + std::fabs(0.5 * yy) + load));
      break;
    case kThreeQuarter:
      g.mediumTerm.push_back(0.75 * yy);
      g.loadTerm.push_back(load / 2);
      g.factor.push_back(2 / (3 + std::fabs(0.75 * yy) + 0.5 * load));
      break;
    case kQuarter:
      g.mediumTerm.push_back(yy / 4);
      g.loadTerm.push_back(1.5 * load);
      g.factor.push_back(2 / (1 + std::fabs(0.25 * yy) + 1.5 * load));
      break;
  }
  // p starts at 0, so on the first update the load term adds nothing.
  g.previous.push_back(0.0);
  g.rows = NodeRows(g.node.size());
  return true;
}

void WallCodeGroups::AddRegions(int nX, int nY, std::vector<NodeRegion>& regions) const {
  std::vector<int64_t> all = zeroNodes_;
  for (const CodeGroup& g : groups_) all.insert(all.end(), g.node.begin(), g.node.end());
  for (const NodeRegion& r :
       RegionsAroundNodes(all.data(), static_cast<int64_t>(all.size()), nX, nY))
    regions.push_back(r);
}

int64_t WallCodeGroups::NodeCount() const {
  int64_t total = static_cast<int64_t>(zeroNodes_.size());
  for (const CodeGroup& g : groups_) total += static_cast<int64_t>(g.node.size());
  return total;
}

template <int Kind>
void WallCodeGroups::UpdateGroup(CodeGroup& g, const double* u, double* w, RowRange rows) {
  const int64_t f1 = g.full1, f2 = g.full2, a1 = g.along1, a2 = g.along2;
  const int64_t* node = g.node.data();
  const double* mediumTerm = g.mediumTerm.data();
  const double* loadTerm = g.loadTerm.data();
  const double* factor = g.factor.data();
  double* previous = g.previous.data();
  // Full neighbours count whole and the two along the wall count half; a quarter cell has only its
  // two along neighbours.
  g.rows.ForEach(rows, [&](size_t i) {
    const int64_t n = node[i];
    const double p = previous[i];
    const double un = u[n];
    double sum;
    if constexpr (Kind == kHalf)
      sum = u[n + f1] + (u[n + a1] + u[n + a2]) / 2;
    else if constexpr (Kind == kThreeQuarter)
      sum = u[n + f1] + u[n + f2] + (u[n + a1] + u[n + a2]) / 2;
    else
      sum = (u[n + a1] + u[n + a2]) / 2;
    w[n] = factor[i] * (sum + mediumTerm[i] * un + loadTerm[i] * p) - p;
    // The level read before this write becomes p for the next step, so each node must be visited
    // exactly once per step.
    previous[i] = un;
  });
}

void WallCodeGroups::PrepareRows(int nX, int nY) {
  zeroRows_.Build(zeroNodes_.data(), zeroNodes_.size(), nX, nY);
  for (CodeGroup& g : groups_) g.rows.Build(g.node.data(), g.node.size(), nX, nY);
}

// Each node of the rows once: the zeros, then the groups.
void WallCodeGroups::UpdateRows(const double* u, double* w, RowRange rows) {
  // The zero nodes are written first; a node in both the zero list and a group would end with the
  // group's value.
  zeroRows_.ForEach(rows, [&](size_t i) { w[zeroNodes_[i]] = 0.0; });
  for (CodeGroup& g : groups_) {
    switch (g.kind) {
      case kHalf:
        UpdateGroup<kHalf>(g, u, w, rows);
        break;
      case kThreeQuarter:
        UpdateGroup<kThreeQuarter>(g, u, w, rows);
        break;
      case kQuarter:
        UpdateGroup<kQuarter>(g, u, w, rows);
        break;
    }
  }
}

}  // namespace kor::core
