#pragma once
// The OpenCL C program of the card path: five kernels, compiled at run time
// by GpuContext::Start.
//
//   xpass     the X-mode node pass of phase k over the interior nodes
//   xmetal    METAL nodes of one block group: the new level becomes 0
//   xabs      ABSORBER and MAGNETIC-wall nodes of one block group
//   xgather   the six slots of listed nodes into a packed array
//   xscatter  packed records back into the six slots of listed nodes
//
// The expressions, with their operand order, are those of the processor
// path (node_update_kernels.h for the node pass, the absorber update for
// the boundary formulas); contraction into fused multiply-adds is switched
// off in the program, so each node gets the same bits on either path. The
// card-against-processor tests compare them bit for bit.

namespace kor::core {

extern const char* const kGpuKernelSource;

// Work-group shape of xpass and of the list kernels.
inline constexpr int kPassGroupWidth = 64;
inline constexpr int kPassGroupHeight = 4;
inline constexpr int kListGroupSize = 64;

}  // namespace kor::core
