/*
 * Builds and runs the wall update of one ABSORBER or MAGNETIC block in the X-mode and in the
 * H-mode. Each constructor sorts the block's nodes once. In the X-mode, magnetised-plasma nodes
 * with a wall shape go into a plasma list and every other node goes into the WallCodeGroups; the
 * H-mode uses only the groups. PrepareRowSplit builds the row index that Rows walks for each band,
 * and EndRows raises any bad-code text after the rows. The card path borrows the groups' arrays
 * through AddWallGroupRecords, and CardRefusalOf states why a block must stay on the processor.
 */
#include "solver/core/features/boundary_wall_hook.h"

#include <cmath>
#include <type_traits>

namespace kor::core {
namespace {

// Why the card cannot take the list, judged entry by entry in list order:
// the first entry outside the grid, on a magnetised plasma, or with a bad
// code that the processor reports.
template <class Mode>
std::string CardRefusalOf(const std::vector<BoundaryNode>& nodes, const NodeMedium<Mode>& medium) {
  // Entries are checked in list order, so the first failing entry decides the text; an empty list
  // gives "".
  const int64_t count = medium.NodeCount();
  for (const BoundaryNode& entry : nodes) {
    const int64_t n = entry.node;
    if (n < 0 || n >= count) return "CPU (a block node is outside the grid)";
    // Only the X-mode's admittance has a plasma term y[3]; for the H-mode this test is compiled
    // out.
    if constexpr (std::is_same_v<Mode, XModeTraits>) {
      if (medium.AdmittanceOf(n).y[3] != 0.0)
        return "CPU (a magnetized plasma at an absorber or a MAGNETIC wall)";
    }
    // A bad code refuses the card only when all four neighbours lie inside, the same test the
    // constructors use to skip nodes.
    if (WallCodeGroups::IsBadCode(entry.code) &&
        WallCodeGroups::NeighboursInside(n, medium.NX(), count))
      return "CPU (bad absorber node type - the CPU reports it)";
  }
  // An empty string means the card may take the block.
  return {};
}

// The zero list and the code groups of a block for the card, borrowing the
// groups' arrays.
void AddWallGroupRecords(const WallCodeGroups& groups, const std::string& refusal,
                         GpuStepRecords& records) {
  // The records hold raw pointers into the hook's own vectors, so the hook must outlive them and
  // the vectors must not reallocate meanwhile.
  GpuBoundaryBlock block;
  block.refusal = refusal;
  // The zero list goes first, with its default kind.
  GpuWallGroup zeros;
  zeros.nodes = groups.ZeroNodes().data();
  zeros.count = static_cast<int64_t>(groups.ZeroNodes().size());
  block.groups.push_back(zeros);
  for (const WallCodeGroups::CodeGroup& g : groups.Groups()) {
    GpuWallGroup card;
    // Any kind other than half or three-quarter maps to quarter.
    card.kind = g.kind == WallCodeGroups::kHalf           ? GpuWallGroup::kHalf
                : g.kind == WallCodeGroups::kThreeQuarter ? GpuWallGroup::kThreeQuarter
                                                          : GpuWallGroup::kQuarter;
    card.full1 = g.full1;
    card.full2 = g.full2;
    card.along1 = g.along1;
    card.along2 = g.along2;
    card.nodes = g.node.data();
    card.mediumTerms = g.mediumTerm.data();
    card.loadTerms = g.loadTerm.data();
    card.factors = g.factor.data();
    card.history = g.previous.data();
    card.count = static_cast<int64_t>(g.node.size());
    block.groups.push_back(card);
  }
  records.boundaries.push_back(std::move(block));
}

}  // namespace

BoundaryWallHook::BoundaryWallHook(const std::vector<BoundaryNode>& nodes,
                                   const NodeMedium<XModeTraits>& medium)
    : cardRefusal_(CardRefusalOf(nodes, medium)) {
  const int64_t nX = medium.NX();
  const int64_t count = medium.NodeCount();
  for (const BoundaryNode& entry : nodes) {
    const int64_t n = entry.node;
    // Such a node joins neither list and is never updated.
    if (!WallCodeGroups::NeighboursInside(n, nX, count)) continue;
    const double* y = medium.AdmittanceOf(n).y;
    PlasmaNode p;
    // Plasma handling needs both y3 != 0 and a code that ShapeOf accepts; other plasma nodes fall
    // through to the code groups.
    if (y[3] != 0 &&
        WallCodeGroups::ShapeOf(entry.code, nX, p.kind, p.full1, p.full2, p.along1, p.along2)) {
      p.node = n;
      // By cell, W and V give fourOverW and K: half gives 4/2 = 2 and (4*1/2)*Y = 2Y,
      // three-quarter gives 4/3 and (2/3)Y, quarter gives 4 and 6Y.
      const double w = p.kind == WallCodeGroups::kHalf           ? 2
                       : p.kind == WallCodeGroups::kThreeQuarter ? 3
                                                                 : 1;
      const double v = p.kind == WallCodeGroups::kHalf           ? 1
                       : p.kind == WallCodeGroups::kThreeQuarter ? 0.5
                                                                 : 1.5;
      p.fourOverW = 4 / w;
      p.k = (4 * v / w) * entry.load;
      p.y1 = y[1];
      p.y2 = y[2];
      p.y3 = y[3];
      p.y4 = y[4];
      p.y5 = y[5];
      plasma_.push_back(p);
      continue;
    }
    // The nodes after a bad code keep the node pass's value.
    if (!groups_.Add(n, entry.code, y[1], entry.load, nX)) break;
  }
  // Only sized here; PrepareRowSplit builds the rows once the grid's nX and nY are known.
  plasmaRows_ = NodeRows(plasma_.size());
}

// Always returns "": a refusal travels inside the block record instead.
std::string BoundaryWallHook::AddCardRecords(GpuStepRecords& records) const {
  AddWallGroupRecords(groups_, cardRefusal_, records);
  return {};
}

// Covers the group nodes and the plasma nodes, with the regions around them.
void BoundaryWallHook::AddStateRegions(const SNodeState& state,
                                       std::vector<NodeRegion>& regions) const {
  groups_.AddRegions(state.nX, state.nY, regions);
  std::vector<int64_t> plasma;
  for (const PlasmaNode& p : plasma_) plasma.push_back(p.node);
  for (const NodeRegion& r :
       RegionsAroundNodes(plasma.data(), static_cast<int64_t>(plasma.size()), state.nX, state.nY))
    regions.push_back(r);
}

// Skipped nodes and those after a bad code are not counted.
int64_t BoundaryWallHook::UpdatedNodeCount() const {
  return static_cast<int64_t>(plasma_.size()) + groups_.NodeCount();
}

// Must run exactly once per phase for each node: the history shifts (sum2 takes sum1, sum1 takes
// L, older takes o1) assume consecutive phases.
void BoundaryWallHook::UpdatePlasmaNode(PlasmaNode& p, const SNodeState& st, int k) {
  const double* u = st.level[XModeTraits::NewestLevel(k)];
  const int64_t n = p.node;
  const double s = u[n];
  const double o2 = st.level[XModeTraits::PreviousLevel(k)][n];
  const double o1 = st.level[XModeTraits::OldestLevel(k)][n];
  // Example for a half cell: along neighbours 1 and 3 and full1 4 give t = (1 + 3)/2 + 4 = 6.
  double t = (u[n + p.along1] + u[n + p.along2]) / 2;
  if (p.kind != WallCodeGroups::kQuarter) t = t + u[n + p.full1];
  if (p.kind == WallCodeGroups::kThreeQuarter) t = t + u[n + p.full2];
  const double sum = p.fourOverW * t + p.y1 * s + p.y2 * o2 + p.k * o2;
  // Writes only slot k of this node; the other levels are read.
  st.level[k][n] = 2 / (std::fabs(p.y1) + 4 + p.y2 + p.y3 / 2 + p.k) *
                       (sum + p.sum2 - p.y4 * p.sum1 + p.y3 * o2 - p.y5 * (o1 + s)) -
                   p.older - 2 * o2 + p.y4 * (o1 + s);
  p.sum2 = p.sum1;
  p.sum1 = sum;
  p.older = o1;
}

// After a bad code, returns an empty split and builds no rows.
RowSplit BoundaryWallHook::PrepareRowSplit(const SNodeState& state) {
  if (!groups_.BadCodeText().empty()) return {};
  std::vector<int64_t> plasma;
  for (const PlasmaNode& p : plasma_) plasma.push_back(p.node);
  plasmaRows_.Build(plasma.data(), plasma.size(), state.nX, state.nY);
  groups_.PrepareRows(state.nX, state.nY);
  return {kHookUpdateBoundaries, false};
}

// Plasma nodes first, then the groups; every formula reads only the newest level, so the order
// does not change results.
void BoundaryWallHook::Rows(HookMethod, int, const Context& ctx, RowRange rows) {
  const SNodeState& st = *ctx.state;
  const int k = ctx.phase;
  plasmaRows_.ForEach(rows, [&](size_t i) { UpdatePlasmaNode(plasma_[i], st, k); });
  groups_.UpdateRows(st.level[XModeTraits::NewestLevel(k)], st.level[k], rows);
}

// The bad-code text becomes the step's error only after the rows have run.
void BoundaryWallHook::EndRows(HookMethod, const Context& ctx) {
  if (!groups_.BadCodeText().empty()) ctx.error->SetErrorString(groups_.BadCodeText());
}

// No plasma list in the H-mode, so only the groups need rows.
RowSplit HModeBoundaryWallHook::PrepareRowSplit(const SNodeState& state) {
  if (!groups_.BadCodeText().empty()) return {};
  groups_.PrepareRows(state.nX, state.nY);
  return {kHookUpdateBoundaries, false};
}

void HModeBoundaryWallHook::Rows(HookMethod, int, const Context& ctx, RowRange rows) {
  const SNodeState& st = *ctx.state;
  const int k = ctx.phase;
  // The groups read the newest slot and write the mode's written slot.
  groups_.UpdateRows(st.level[HModeTraits::NewestLevel(k)], st.level[HModeTraits::WrittenLevel(k)],
                     rows);
}

void HModeBoundaryWallHook::EndRows(HookMethod, const Context& ctx) {
  if (!groups_.BadCodeText().empty()) ctx.error->SetErrorString(groups_.BadCodeText());
}

// Mirrors the X-mode constructor with medium term y[0]; the first bad code stops the sorting.
HModeBoundaryWallHook::HModeBoundaryWallHook(const std::vector<BoundaryNode>& nodes,
                                             const NodeMedium<HModeTraits>& medium)
    : cardRefusal_(CardRefusalOf(nodes, medium)) {
  const int64_t nX = medium.NX();
  const int64_t count = medium.NodeCount();
  for (const BoundaryNode& entry : nodes) {
    if (!WallCodeGroups::NeighboursInside(entry.node, nX, count)) continue;
    if (!groups_.Add(entry.node, entry.code, medium.AdmittanceOf(entry.node).y[0], entry.load, nX))
      break;
  }
}

std::string HModeBoundaryWallHook::AddCardRecords(GpuStepRecords& records) const {
  AddWallGroupRecords(groups_, cardRefusal_, records);
  return {};
}

}  // namespace kor::core
