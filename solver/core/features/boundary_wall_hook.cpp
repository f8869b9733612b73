#include "solver/core/features/boundary_wall_hook.h"

#include <cmath>

namespace kor::core {
namespace {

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

const CodeShape* ShapeOf(int32_t code) {
  for (const CodeShape& s : kShapes)
    if (s.code == code) return &s;
  return nullptr;
}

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

bool IsBadCode(int32_t code) {
  return code == 1 || code == 2 || code == 4 || code == 5 || code == 8 || code == 10;
}

// The four neighbours of n lie in the grid's arrays.
bool NeighboursInside(int64_t n, int64_t nX, int64_t count) {
  return n >= 1 && n - nX >= 0 && n + nX <= count - 1 && n + 1 <= count - 1;
}

// Why the card cannot take the list, judged entry by entry in list order:
// the first entry outside the grid, on a magnetised plasma, or with a bad
// code that the processor reports.
std::string CardRefusalOf(const std::vector<BoundaryNode>& nodes,
                          const NodeMedium<XModeTraits>& medium) {
  const int64_t count = medium.NodeCount();
  for (const BoundaryNode& entry : nodes) {
    const int64_t n = entry.node;
    if (n < 0 || n >= count) return "CPU (a block node is outside the grid)";
    if (medium.AdmittanceOf(n).y[3] != 0.0)
      return "CPU (a magnetized plasma at an absorber or a MAGNETIC wall)";
    if (IsBadCode(entry.code) && NeighboursInside(n, medium.NX(), count))
      return "CPU (bad absorber node type - the CPU reports it)";
  }
  return {};
}

}  // namespace

std::string BadWallCodeText(int32_t code) {
  std::string text = "Bad Absorber or Magnetic Type ";
  for (int bit = 3; bit >= 0; --bit) text += (code >> bit) & 1 ? '1' : '0';
  return text;
}

BoundaryWallHook::CodeGroup* BoundaryWallHook::GroupOf(int32_t code, int64_t nX) {
  for (CodeGroup& g : groups_)
    if (g.code == code) return &g;
  const CodeShape* s = ShapeOf(code);
  CodeGroup g;
  g.code = code;
  g.kind = static_cast<CellKind>(s->kind);
  g.full1 = Offset(s->full1, nX);
  g.full2 = Offset(s->full2, nX);
  g.along1 = Offset(s->along1, nX);
  g.along2 = Offset(s->along2, nX);
  groups_.push_back(std::move(g));
  return &groups_.back();
}

BoundaryWallHook::BoundaryWallHook(const std::vector<BoundaryNode>& nodes,
                                   const NodeMedium<XModeTraits>& medium)
    : cardRefusal_(CardRefusalOf(nodes, medium)) {
  const int64_t nX = medium.NX();
  const int64_t count = medium.NodeCount();
  for (const BoundaryNode& entry : nodes) {
    const int64_t n = entry.node;
    if (!NeighboursInside(n, nX, count)) continue;
    const int32_t code = entry.code;
    const double* y = medium.AdmittanceOf(n).y;
    const CodeShape* shape = ShapeOf(code);
    if (shape && y[3] != 0) {
      PlasmaNode p;
      p.node = n;
      p.kind = static_cast<CellKind>(shape->kind);
      p.full1 = Offset(shape->full1, nX);
      p.full2 = Offset(shape->full2, nX);
      p.along1 = Offset(shape->along1, nX);
      p.along2 = Offset(shape->along2, nX);
      const double w = p.kind == kHalf ? 2 : p.kind == kThreeQuarter ? 3 : 1;
      const double v = p.kind == kHalf ? 1 : p.kind == kThreeQuarter ? 0.5 : 1.5;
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
    if (code == 15 || code == 16) {
      zeroNodes_.push_back(n);
      continue;
    }
    if (IsBadCode(code)) {
      badCodeText_ = BadWallCodeText(code);
      break;  // the nodes after it keep the node pass's value
    }
    if (!shape) continue;  // 17 .. 20 and codes outside 1 .. 24
    CodeGroup* g = GroupOf(code, nX);
    const double yy = y[1], load = entry.load;
    g->node.push_back(n);
    switch (g->kind) {
      case kHalf:
        g->mediumTerm.push_back(yy / 2);
        g->loadTerm.push_back(load);
        g->factor.push_back(2 / (2 + std::fabs(0.5 * yy) + load));
        break;
      case kThreeQuarter:
        g->mediumTerm.push_back(0.75 * yy);
        g->loadTerm.push_back(load / 2);
        g->factor.push_back(2 / (3 + std::fabs(0.75 * yy) + 0.5 * load));
        break;
      case kQuarter:
        g->mediumTerm.push_back(yy / 4);
        g->loadTerm.push_back(1.5 * load);
        g->factor.push_back(2 / (1 + std::fabs(0.25 * yy) + 1.5 * load));
        break;
    }
    g->previous.push_back(0.0);
  }
}

std::string BoundaryWallHook::AddCardRecords(GpuStepRecords& records) const {
  GpuBoundaryBlock block;
  block.refusal = cardRefusal_;
  GpuWallGroup zeros;
  zeros.nodes = zeroNodes_.data();
  zeros.count = static_cast<int64_t>(zeroNodes_.size());
  block.groups.push_back(zeros);
  for (const CodeGroup& g : groups_) {
    GpuWallGroup card;
    card.kind = g.kind == kHalf           ? GpuWallGroup::kHalf
                : g.kind == kThreeQuarter ? GpuWallGroup::kThreeQuarter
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
  return {};
}

int64_t BoundaryWallHook::UpdatedNodeCount() const {
  int64_t total = static_cast<int64_t>(zeroNodes_.size() + plasma_.size());
  for (const CodeGroup& g : groups_) total += static_cast<int64_t>(g.node.size());
  return total;
}

template <int Kind>
void BoundaryWallHook::UpdateGroup(CodeGroup& g, const double* u, double* w) {
  const int64_t f1 = g.full1, f2 = g.full2, a1 = g.along1, a2 = g.along2;
  const size_t count = g.node.size();
  const int64_t* node = g.node.data();
  const double* mediumTerm = g.mediumTerm.data();
  const double* loadTerm = g.loadTerm.data();
  const double* factor = g.factor.data();
  double* previous = g.previous.data();
  for (size_t i = 0; i < count; ++i) {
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
    previous[i] = un;
  }
}

void BoundaryWallHook::UpdatePlasmaNode(PlasmaNode& p, const SNodeState& st, int k) {
  const double* u = st.level[XModeTraits::NewestLevel(k)];
  const int64_t n = p.node;
  const double s = u[n];
  const double o2 = st.level[XModeTraits::PreviousLevel(k)][n];
  const double o1 = st.level[XModeTraits::OldestLevel(k)][n];
  double t = (u[n + p.along1] + u[n + p.along2]) / 2;
  if (p.kind != kQuarter) t = t + u[n + p.full1];
  if (p.kind == kThreeQuarter) t = t + u[n + p.full2];
  const double sum = p.fourOverW * t + p.y1 * s + p.y2 * o2 + p.k * o2;
  st.level[k][n] = 2 / (std::fabs(p.y1) + 4 + p.y2 + p.y3 / 2 + p.k) *
                       (sum + p.sum2 - p.y4 * p.sum1 + p.y3 * o2 - p.y5 * (o1 + s)) -
                   p.older - 2 * o2 + p.y4 * (o1 + s);
  p.sum2 = p.sum1;
  p.sum1 = sum;
  p.older = o1;
}

void BoundaryWallHook::UpdateBoundaries(const Context& ctx) {
  if (ctx.error->IsError()) return;
  const SNodeState& st = *ctx.state;
  const int k = ctx.phase;
  const double* u = st.level[XModeTraits::NewestLevel(k)];
  double* w = st.level[k];
  for (PlasmaNode& p : plasma_) UpdatePlasmaNode(p, st, k);
  for (int64_t n : zeroNodes_) w[n] = 0.0;
  for (CodeGroup& g : groups_) {
    switch (g.kind) {
      case kHalf:
        UpdateGroup<kHalf>(g, u, w);
        break;
      case kThreeQuarter:
        UpdateGroup<kThreeQuarter>(g, u, w);
        break;
      case kQuarter:
        UpdateGroup<kQuarter>(g, u, w);
        break;
    }
  }
  if (!badCodeText_.empty()) ctx.error->SetErrorString(badCodeText_);
}

}  // namespace kor::core
