#pragma once
// The OpenCL C program of the card path, compiled at run time by
// GpuContext::Start.
//
//   xpass          the X-mode node pass of phase k over the interior nodes
//   xzero          a zero group (METAL, codes 15 and 16): new level 0
//   xhalf          a wall group of half cells (ABSORBER, MAGNETIC wall)
//   xthreequarter  a wall group of three-quarter cells
//   xquarter       a wall group of quarter cells
//   xgather        the six slots of listed nodes into a packed array
//   xscatter       packed records back into the six slots of listed nodes
//
// The expressions, with their operand order, are those of the processor
// path (node_update_kernels.h for the node pass, boundary_wall_hook.cpp for
// the wall groups, whose factors the card takes from the hook); contraction into fused
// multiply-adds is switched off in the program, so each node gets the same bits on either path. The
// card-against-processor tests compare them bit for bit.

namespace kor::core {

extern const char* const kGpuKernelSource;

// Work-group shape of xpass and of the list kernels.
inline constexpr int kPassGroupWidth = 64;
inline constexpr int kPassGroupHeight = 4;
inline constexpr int kListGroupSize = 64;

}  // namespace kor::core
