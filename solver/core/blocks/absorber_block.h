#pragma once
// ABSORBER and MAGNETIC blocks: the walls that bound the region of the wave.
// Their builders turn a block into boundary nodes, each with a node code
// (which neighbours belong to the block, which corner it is) and a load;
// BoundaryWallHook (boundary_wall_hook.h) updates them in every phase.
//
// Neighbours of grid node n: left n-1 (mask bit 1), upper n+nX (2), right
// n+1 (4), lower n-nX (8). A node code is that mask, or:
//   15  all four neighbours (and, in a traced outline, all four diagonals):
//       inside, held at 0
//   16  no neighbour, or the inner ring of a rectangle: held at 0
//   21..24  all four neighbours with the upper-left, upper-right,
//       lower-right or lower-left diagonal missing: an inner corner
// Codes 3, 6, 9, 12 are outer corners and 7, 11, 13, 14 edges; 1, 2, 4, 5,
// 8, 10 are no valid boundary node (the update refuses them).
//
// A rectangle becomes a one-node ring of wall nodes with a ring held at 0
// just inside it. A ring sector or a polygon becomes a traced outline two
// nodes thick (the sector's radial edges and arcs, the open polyline through
// the polygon's points) that absorbs or mirrors on both faces.
//
// Loads: ABSORBER nodes get the vacuum load when built and the wave
// admittance of their own medium from SetAbsorberLoads once the medium of
// the grid is known; MAGNETIC nodes keep 0 (a mirror).
//
// All builders replace nodes, report failures only through error and do
// nothing while it is set; the block number of messages is entry->number.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_entry.h"
#include "foundation/sections/indan_param.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"

namespace kor::core {

struct BoundaryNode {
  int64_t node = 0;   // grid index n = column + nX * row; -1: to be dropped
  int32_t code = 0;   // node code (above)
  double load = 0.0;  // ABSORBER: the load Y; MAGNETIC: 0
};

enum class WallKind { kAbsorber, kMagnetic };

// Rectangles. The list keeps repeated grid indices (the first entry of an
// index is the one that counts): run KeepFirstOfEachNode before use, as the
// block building does for every block.
void BuildRectAbsorber(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                       std::vector<BoundaryNode>& nodes, CKorLibError& error);
void BuildRectMagnetic(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                       std::vector<BoundaryNode>& nodes, CKorLibError& error);

// Ring sectors (coord = Rmin, Rmax, FImin, FImax) and polygons (the open
// polyline through the block's points): lists without repeats or dropped
// entries, with their codes set. A shape wholly outside the grid gives an
// empty list and no error.
void BuildCircleAbsorber(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                         std::vector<BoundaryNode>& nodes, CKorLibError& error);
void BuildCircleMagnetic(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                         std::vector<BoundaryNode>& nodes, CKorLibError& error);
void BuildPolygonAbsorber(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                          std::vector<BoundaryNode>& nodes, CKorLibError& error);
void BuildPolygonMagnetic(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                          std::vector<BoundaryNode>& nodes, CKorLibError& error);

// Drops entries with node -1 and every later entry of a grid index already
// listed; order kept.
void KeepFirstOfEachNode(std::vector<BoundaryNode>& nodes);

// Codes of a traced outline from the list itself: the neighbour mask, 0
// becoming 16, and for 15 the diagonal tests in the order upper-left (21),
// upper-right (22), lower-right (23), lower-left (24), the last missing one
// winning. Requires: no repeated grid index.
void SetAbsorberNeighbourTypes(std::vector<BoundaryNode>& nodes, int nX);

// MAGNETIC outlines next to the left and right grid edges: corner codes 3
// and 9 become 7 and 13 where x > X_MAX - 2.5d, 6 and 12 become 7 and 13
// where x < X_MIN + 1.5d.
void SetMagneticCornerTypes(std::vector<BoundaryNode>& nodes, const CKorVXH_IndanParam& param);

// The ABSORBER loads from the medium of every node (after the admittances
// are set): the wave admittance of the node's medium term y1, or for a
// magnetised plasma (y3 != 0) the admittance of the plasma wave. Nodes in a
// medium without a propagating wave keep the vacuum load; their number is
// returned. Entries outside the grid are skipped.
int64_t SetAbsorberLoads(std::vector<BoundaryNode>& nodes, const NodeMedium<XModeTraits>& medium,
                         double freqHz, double deltaM);
// The H-mode form: the wave admittance of the node's medium term y0 (no
// plasma branch); the same skips and count.
int64_t SetAbsorberLoads(std::vector<BoundaryNode>& nodes, const NodeMedium<HModeTraits>& medium,
                         double freqHz, double deltaM);

// The warning the step shows when SetAbsorberLoads counted nodes over all
// blocks (count > 0).
std::string NonPropagatingAbsorberWarning(double count);

}  // namespace kor::core
