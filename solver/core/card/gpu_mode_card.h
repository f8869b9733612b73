#pragma once
// GpuModeCard: what the card path of a solver mode differs in, as plain
// data that the one card context (gpu_context.h) reads at its start: the
// program and its kernel names, the state arrays that live on the card,
// the node pass's arguments, the default grid threshold and the chunk of
// the full-state transfers. Everything else (decision chain, device list,
// error names, context reuse, the card owner) is the same for every mode.

#include <cstdint>

namespace kor::core {

struct GpuModeCard {
  enum Kernel { kPass, kZero, kHalf, kThreeQuarter, kQuarter, kGather, kScatter, kKernelCount };
  // Program text in parts, compiled as one program.
  static constexpr int kSourceParts = 3;
  const char* source[kSourceParts] = {};
  const char* kernelNames[kKernelCount] = {};
  // State arrays of a node on the card (levels, then accumulators) and
  // admittances of a medium in the medium table.
  int slotCount = 0;
  int admittanceCount = 0;
  // The node pass of phase k takes passSlotCount state arrays, argument i
  // being slot passSlot(k, i), then the medium indices, the table, nX, nY.
  int passSlotCount = 0;
  int (*passSlot)(int k, int i) = nullptr;
  // Grids with fewer nodes stay on the processor unless KOR_GPU_MIN_NODES
  // says otherwise.
  int64_t minNodes = 0;
  // Full-state uploads and downloads go in chunks of this many nodes.
  int64_t transferChunkNodes = 0;
};

// The X-mode (four levels, two accumulators) and the H-mode (two levels).
extern const GpuModeCard kXModeCard;
extern const GpuModeCard kHModeCard;

}  // namespace kor::core
