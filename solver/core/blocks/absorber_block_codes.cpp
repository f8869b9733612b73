// Node codes of traced outlines and the removal of repeated entries.
// Presence tests go through a hash set of the list's grid indices: the
// result is the same as scanning the list from its start for each test.

#include <unordered_set>

#include "solver/core/blocks/absorber_block.h"

namespace kor::core {

void KeepFirstOfEachNode(std::vector<BoundaryNode>& nodes) {
  std::unordered_set<int64_t> seen;
  seen.reserve(nodes.size());
  size_t kept = 0;
  for (const BoundaryNode& entry : nodes) {
    if (entry.node == -1 || !seen.insert(entry.node).second) continue;
    nodes[kept++] = entry;
  }
  nodes.resize(kept);
  // Any other negative index left is no grid node either.
  std::erase_if(nodes, [](const BoundaryNode& e) { return e.node < 0; });
}

void SetAbsorberNeighbourTypes(std::vector<BoundaryNode>& nodes, int nX) {
  std::unordered_set<int64_t> listed;
  listed.reserve(nodes.size());
  for (const BoundaryNode& entry : nodes) listed.insert(entry.node);
  auto has = [&](int64_t n) { return listed.count(n) != 0; };
  const int64_t row = nX;
  for (BoundaryNode& entry : nodes) {
    const int64_t n = entry.node;
    int32_t code = 0;
    if (has(n - 1)) code += 1;
    if (has(n + row)) code += 2;
    if (has(n + 1)) code += 4;
    if (has(n - row)) code += 8;
    if (code == 0) code = 16;
    if (code == 15) {
      if (!has(n + row - 1)) code = 21;
      if (!has(n + row + 1)) code = 22;
      if (!has(n - row + 1)) code = 23;
      if (!has(n - row - 1)) code = 24;
    }
    entry.code = code;
  }
}

void SetMagneticCornerTypes(std::vector<BoundaryNode>& nodes, const CKorVXH_IndanParam& param) {
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const double d = param.GetDelta();
  for (BoundaryNode& entry : nodes) {
    const double x = param.NodeX(entry.node);
    if (x > xMax - 2.5 * d) {
      if (entry.code == 3)
        entry.code = 7;
      else if (entry.code == 9)
        entry.code = 13;
    }
    if (x < xMin + 1.5 * d) {
      if (entry.code == 6)
        entry.code = 7;
      else if (entry.code == 12)
        entry.code = 13;
    }
  }
}

}  // namespace kor::core
