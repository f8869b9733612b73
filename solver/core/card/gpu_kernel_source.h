#pragma once
// The OpenCL C programs of the card path (the source of kXModeCard and
// kHModeCard, gpu_mode_card.h), compiled at run time by GpuContext::Start.
// Each program is a header naming the wall kernels, the wall kernels that
// both modes share, and the mode's node pass, gather and scatter:
//
//   xpass / hpass              the node pass of phase k over the interior
//   xzero / hmetal             a zero group (METAL, codes 15 and 16)
//   xhalf / habs_half          a wall group of half cells (ABSORBER, MAGNETIC)
//   xthreequarter / habs_threequarter, xquarter / habs_quarter
//                              wall groups of three-quarter and quarter cells
//   xgather / hgather          the slots of listed nodes into a packed array
//   xscatter / hscatter        packed records back into the listed nodes
//
// The expressions, with their operand order, are those of the processor
// path (node_update_kernels.h for the node passes, wall_code_groups.cpp for
// the wall groups, whose factors the card takes from the hooks); contraction
// into fused multiply-adds is switched off in the programs, so each node
// gets the same bits on either path. The card-against-processor tests
// compare them bit for bit.

namespace kor::core {

// Work-group shape of the node pass and of the list kernels.
inline constexpr int kPassGroupWidth = 64;
inline constexpr int kPassGroupHeight = 4;
inline constexpr int kListGroupSize = 64;

}  // namespace kor::core
