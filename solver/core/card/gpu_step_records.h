#pragma once
// The card records of a step: what the step's builders and hooks hand to the
// card path (gpu_context.h) at its start. Plain data that borrows the
// processor's arrays; no OpenCL type appears here, so hooks can fill them
// without depending on the card library.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "solver/core/card/gpu_mode_card.h"

namespace kor::core {

// The grid of a step as the processor path holds it (borrowed).
struct GpuGrid {
  int nX = 0;
  int nY = 0;
  // Levels, then accumulators: the mode card's slotCount of them (X-mode:
  // levels 0..3 and the accumulators in slots 4, 5; H-mode: levels 0, 1).
  double* slots[6] = {};
  const double* admittanceTable = nullptr;  // the admittances of each medium
  int64_t mediumCount = 0;
  // Writes the medium index of nodes first .. first+count-1 into out.
  std::function<void(int64_t first, int64_t count, uint32_t* out)> mediumIndices;
};

// Nodes of one wall block that share one update, as the block's hook
// sorted them at set-up: the card runs the hook's formula over the group
// with the hook's precomputed factors. Arrays hold count entries, are
// borrowed and hold no node twice.
struct GpuWallGroup {
  enum Kind {
    kZero,          // new level 0: METAL, codes 15 and 16
    kHalf,          // new = D*(u[full1] + (u[along1] + u[along2])/2 + a*y*u + b*Y*p) - p
    kThreeQuarter,  // the same with u[full1] + u[full2]
    kQuarter,       // the same with (u[along1] + u[along2])/2 alone
  };
  Kind kind = kZero;
  int64_t full1 = 0, full2 = 0, along1 = 0, along2 = 0;  // neighbour offsets
  const int64_t* nodes = nullptr;                        // grid indices
  const double* mediumTerms = nullptr;                   // a*y (not for kZero)
  const double* loadTerms = nullptr;                     // b*Y
  const double* factors = nullptr;                       // D
  // p, the node's value one level before the newest: read at the start of
  // the card run and written back at its end (not for kZero).
  double* history = nullptr;
  int64_t count = 0;
};

// One ABSORBER, METAL or MAGNETIC-wall block: its groups in the order the
// processor updates them.
struct GpuBoundaryBlock {
  std::vector<GpuWallGroup> groups;
  // Not empty when the block has no card form: the status text ("CPU
  // (...)") that keeps the step on the processor.
  std::string refusal;
};

struct GpuStepRecords {
  const GpuModeCard* mode = &kXModeCard;
  GpuGrid grid;
  std::vector<GpuBoundaryBlock> boundaries;  // in block order
  std::vector<int64_t> portNodes;            // nodes the port hooks drive
  std::vector<int64_t> magneticPortNodes;    // the MAGNETIC ports' nodes
  // Nodes of ports that do their whole work in Excite (H-mode): their
  // squares come to the host and go back, nothing is put back afterwards.
  std::vector<int64_t> exciteNodes;
  // Not empty when a feature of the step has no card path: the status text
  // ("CPU (...)") that keeps the step on the processor.
  std::string refusal;
};

}  // namespace kor::core
