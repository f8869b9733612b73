/*
 * Assembles the OpenCL C source of the two card modes from three text parts each: a mode header,
 * the wall kernels shared by both modes (with interior_node, which maps a work item (gx, gy) to
 * the node one column and one row further in), and the mode's own pass, gather and scatter
 * kernels. The mode cards then bind these parts to everything the card context needs to drive
 * them. That is, the kernel names in GpuModeCard::Kernel order, the slot and admittance counts the
 * kernels index with, and a slot map that says which state array each pass argument is in phase k.
 * The wall kernels keep a per-entry history in hist, so each launch of a group reads it and
 * rewrites it with the newest level.
 */
#include "solver/core/card/gpu_kernel_source.h"

#include "solver/core/card/gpu_mode_card.h"
#include "solver/core/card/gpu_switches.h"

namespace kor::core {

namespace {

// Kernels of either mode: the processor's wall groups (wall_code_groups.h)
// are the same in both, so is their card form; the mode's header names
// them. And where the node pass of either mode finds its node.
const char* const kSharedKernels = R"CLC(
/* The grid index of the node pass's work item (gx, gy): column gx + 1 of
   row gy + 1, or -1 outside the interior. */
inline long interior_node(int nX, int nY)
{
  const int x = (int)get_global_id(0) + 1;
  const int y = (int)get_global_id(1) + 1;
  if (x > nX - 2 || y > nY - 2) return -1;
  return (long)y * nX + x;
}

/* Zero group (METAL, codes 15 and 16): the new level of every listed
   node is 0. */
__kernel void WALL_ZERO(__global double* w, __global const long* idx, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  w[idx[nOff + i]] = 0.0;
}

/* ABSORBER and MAGNETIC wall, one group of nodes with one code, with the
   factors of the processor's hook: u = newest level, p = the node's value
   one level before (kept in hist, which becomes u), mt = a*y, lt = b*Y,
   fa = D, and S the neighbour sum of the group's cell:
     new = D * ((S + a*y*u) + b*Y*p) - p */
inline void wall_node(__global double* w, __global const double* u, long n, long e,
                       double sum, __global const double* mt, __global const double* lt,
                       __global const double* fa, __global double* hist)
{
  const double p = hist[e];
  const double un = u[n];
  w[n] = fa[e] * ((sum + mt[e] * un) + lt[e] * p) - p;
  hist[e] = un;
}

/* Half cell: S = u[full1] + (u[along1] + u[along2])/2. */
__kernel void WALL_HALF(__global double* w, __global const double* u, __global const long* idx,
                    __global const double* mt, __global const double* lt,
                    __global const double* fa, __global double* hist,
                    long full1, long full2, long along1, long along2, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  wall_node(w, u, n, e, u[n + full1] + (u[n + along1] + u[n + along2]) / 2.0, mt, lt, fa, hist);
}

/* Three-quarter cell: S = u[full1] + u[full2] + (u[along1] + u[along2])/2. */
__kernel void WALL_THREEQUARTER(__global double* w, __global const double* u,
                            __global const long* idx, __global const double* mt,
                            __global const double* lt, __global const double* fa,
                            __global double* hist, long full1, long full2, long along1,
                            long along2, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  wall_node(w, u, n, e, (u[n + full1] + u[n + full2]) + (u[n + along1] + u[n + along2]) / 2.0,
             mt, lt, fa, hist);
}

/* Quarter cell: S = (u[along1] + u[along2])/2. */
__kernel void WALL_QUARTER(__global double* w, __global const double* u, __global const long* idx,
                       __global const double* mt, __global const double* lt,
                       __global const double* fa, __global double* hist,
                       long full1, long full2, long along1, long along2, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  wall_node(w, u, n, e, (u[n + along1] + u[n + along2]) / 2.0, mt, lt, fa, hist);
}
)CLC";

const char* const kXModeHeader = R"CLC(
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#pragma OPENCL FP_CONTRACT OFF
#define WALL_ZERO xzero
#define WALL_HALF xhalf
#define WALL_THREEQUARTER xthreequarter
#define WALL_QUARTER xquarter
)CLC";

// X-mode buffers: the state slots are separate arrays (levels 0..3,
// accumulators 4, 5); each node carries a medium index into a table of six
// admittances y0..y5 per medium, the same table the processor's node pass
// reads. The wall kernels take the groups and factors of the processor's
// wall hooks (boundary_wall_hook.h), one launch per group.
const char* const kXModeKernels = R"CLC(
/* Node pass of phase k: w = written level, s = newest, o2 = previous,
   o1 = oldest level, a = written accumulator, b = read accumulator.
     r := ((((sR + sL) + sD) + sU) + s*y1) + o2*y2
     w := ((((r + a) - y4*b) + o2*y3) - (s + o1)*y5)*y0
          + ((-w - (o2 + o2)) + y4*(s + o1))
     a := r */
__kernel void xpass(__global double* w, __global const double* s,
                    __global const double* o1, __global const double* o2,
                    __global double* a, __global const double* b,
                    __global const uint* medium, __global const double* table,
                    int nX, int nY)
{
  const long n = interior_node(nX, nY);
  if (n < 0) return;
  __global const double* ym = table + 6 * (long)medium[n];
  const double sn = s[n];
  const double o2n = o2[n];
  const double r = ((((s[n + 1] + s[n - 1]) + s[n - nX]) + s[n + nX]) + sn * ym[1]) + o2n * ym[2];
  const double so1 = sn + o1[n];
  w[n] = ((((r + a[n]) - ym[4] * b[n]) + o2n * ym[3]) - so1 * ym[5]) * ym[0]
         + ((-w[n] - (o2n + o2n)) + ym[4] * so1);
  a[n] = r;
}

/* The six slots of node idx[i] into pk[6i .. 6i+5]. */
__kernel void xgather(__global const double* u0, __global const double* u1,
                      __global const double* u2, __global const double* u3,
                      __global const double* u4, __global const double* u5,
                      __global const long* idx, __global double* pk, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long n = idx[i];
  __global double* r = pk + 6 * i;
  r[0] = u0[n]; r[1] = u1[n]; r[2] = u2[n]; r[3] = u3[n]; r[4] = u4[n]; r[5] = u5[n];
}

/* Record pos[i] of pk into the six slots of node idx[i]. */
__kernel void xscatter(__global double* u0, __global double* u1, __global double* u2,
                       __global double* u3, __global double* u4, __global double* u5,
                       __global const long* idx, __global const long* pos,
                       __global const double* pk, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long n = idx[i];
  __global const double* r = pk + 6 * pos[i];
  u0[n] = r[0]; u1[n] = r[1]; u2[n] = r[2]; u3[n] = r[3]; u4[n] = r[4]; u5[n] = r[5];
}
)CLC";

// Same role for the H-mode: the one shared text compiles here as hmetal and habs_half,
// habs_threequarter, habs_quarter, the names kHModeCard lists, so each program holds its own copy
// of the wall kernels.
const char* const kHModeHeader = R"CLC(
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#pragma OPENCL FP_CONTRACT OFF
#define WALL_ZERO hmetal
#define WALL_HALF habs_half
#define WALL_THREEQUARTER habs_threequarter
#define WALL_QUARTER habs_quarter
)CLC";

// Buffers: levels 0 and 1 as two arrays, a medium index per node into the
// table of y0, y1 per medium, the same table the processor's pass reads.
const char* const kHModeKernels = R"CLC(
/* Node pass of phase k: d = level k, s = the other level.
     d := (((((sR + sL) + sD) + sU) + y0*s) * y1) - d */
__kernel void hpass(__global double* d, __global const double* s,
                    __global const uint* medium, __global const double* table,
                    int nX, int nY)
{
  const long n = interior_node(nX, nY);
  if (n < 0) return;
  __global const double* ym = table + 2 * (long)medium[n];
  d[n] = (((((s[n + 1] + s[n - 1]) + s[n - nX]) + s[n + nX]) + ym[0] * s[n]) * ym[1]) - d[n];
}

/* The two levels of node idx[i] into pk[2i], pk[2i+1]. */
__kernel void hgather(__global const double* u0, __global const double* u1,
                      __global const long* idx, __global double* pk, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long n = idx[i];
  pk[2 * i] = u0[n];
  pk[2 * i + 1] = u1[n];
}

/* Record pos[i] of pk into the two levels of node idx[i]. */
__kernel void hscatter(__global double* u0, __global double* u1,
                       __global const long* idx, __global const long* pos,
                       __global const double* pk, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long n = idx[i];
  __global const double* r = pk + 2 * pos[i];
  u0[n] = r[0];
  u1[n] = r[1];
}
)CLC";

// Maps pass argument i of phase k to a state slot in the order of xpass's parameters w, s, o1, o2,
// a, b. The levels rotate with k mod 4 and the accumulators swap with the parity of k. For k = 0
// the slots are 0, 3, 1, 2, then 5 and 4; for k = 1 they are 1, 0, 2, 3, then 4 and 5. So the
// level written in phase k is the newest in phase k+1, and the accumulator written in one phase is
// the one read in the next. i must be 0..5.
int XPassSlot(int k, int i) {
  // written, newest, oldest, previous level; written, read accumulator
  const int slots[6] = {k, (k + 3) & 3, (k + 1) & 3, (k + 2) & 3, (k & 1) ? 4 : 5, (k & 1) ? 5 : 4};
  return slots[i];
}

// Two levels alternate: for k = 0 hpass writes level 0 from level 1, and for k = 1 it writes level
// 1 from level 0; k must be 0 or 1, since any other k makes 1 - k name no slot.
int HPassSlot(int k, int i) {
  return i == 0 ? k : 1 - k;  // written, newest level
}

}  // namespace

// X-mode card: the kernel names follow GpuModeCard::Kernel's order, kPass first and kScatter last.
// slotCount and passSlotCount of 6 cover the four levels and two accumulators xpass takes.
// admittanceCount 6 is the stride xpass uses into the medium table. Transfers move 2^21 =
// 2,097,152 nodes at a time, 16 MiB of doubles per state array.
const GpuModeCard kXModeCard = {
    .source = {kXModeHeader, kSharedKernels, kXModeKernels},
    .kernelNames = {"xpass", "xzero", "xhalf", "xthreequarter", "xquarter", "xgather", "xscatter"},
    .slotCount = 6,
    .admittanceCount = 6,
    .passSlotCount = 6,
    .passSlot = XPassSlot,
    .minNodes = kDefaultGpuMinNodes,
    .transferChunkNodes = int64_t{1} << 21,
};

// H-mode card: two level slots, and two admittances per medium, matching hpass's stride of 2. Its
// default threshold is 150000 nodes against the X-mode's 60000. Transfers go in 2^22 = 4,194,304
// nodes, 32 MiB of doubles per array.
const GpuModeCard kHModeCard = {
    .source = {kHModeHeader, kSharedKernels, kHModeKernels},
    .kernelNames = {"hpass", "hmetal", "habs_half", "habs_threequarter", "habs_quarter", "hgather",
                    "hscatter"},
    .slotCount = 2,
    .admittanceCount = 2,
    .passSlotCount = 2,
    .passSlot = HPassSlot,
    .minNodes = 150000,
    .transferChunkNodes = int64_t{1} << 22,
};

}  // namespace kor::core
