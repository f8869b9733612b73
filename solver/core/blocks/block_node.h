#pragma once
// SBlockNode: one grid node of a block's node list.
//
//   values  per-node numbers of the time loop: ports keep the incident wave
//           of the four rotating levels in [0..3]; ABSORBER and MAGNETIC
//           nodes keep their last value in [0] and the magnetised-plasma
//           history in [5..7]. Zero after the node codes are set.
//   weight  dielectric shapes: fill weight (1, 0.5, 0.25 ...); FILE blocks:
//           the value read from the file; ports: transverse weight;
//           ABSORBER: absorber load; MAGNETIC: 0; METAL: unused.
//   node    grid index column + nX * row; -1 marks an entry dropped as a
//           duplicate or as lying outside the grid.
//   code    the block's type code, or the neighbour mask / corner code of
//           ABSORBER and MAGNETIC nodes; 0 for dielectric nodes once their
//           medium is added.
//
// 88 bytes per listed node; the block memory figure counts them.

#include <cstdint>

namespace kor::core {

struct SBlockNode {
  double values[8] = {};
  double weight = 0.0;
  int64_t node = -1;
  int32_t code = 0;
};

static_assert(sizeof(SBlockNode) == 88, "the block memory figure counts 88 bytes per node");

}  // namespace kor::core
