#include "solver/core/card/gpu_kernel_source.h"

namespace kor::core {

// Buffers: the state slots are separate arrays (levels 0..3, accumulators
// 4, 5); each node carries a medium index into a table of six admittances
// y0..y5 per medium, the same table the processor's node pass reads. The
// wall kernels take the groups and factors of the processor's wall hooks
// (boundary_wall_hook.h), one launch per group, with the same operations.
const char* const kGpuKernelSource = R"CLC(
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#pragma OPENCL FP_CONTRACT OFF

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
  const int x = (int)get_global_id(0) + 1;
  const int y = (int)get_global_id(1) + 1;
  if (x > nX - 2 || y > nY - 2) return;
  const long n = (long)y * nX + x;
  __global const double* ym = table + 6 * (long)medium[n];
  const double sn = s[n];
  const double o2n = o2[n];
  const double r = ((((s[n + 1] + s[n - 1]) + s[n - nX]) + s[n + nX]) + sn * ym[1]) + o2n * ym[2];
  const double so1 = sn + o1[n];
  w[n] = ((((r + a[n]) - ym[4] * b[n]) + o2n * ym[3]) - so1 * ym[5]) * ym[0]
         + ((-w[n] - (o2n + o2n)) + ym[4] * so1);
  a[n] = r;
}

/* Zero group (METAL, codes 15 and 16): the new level of every listed
   node is 0. */
__kernel void xzero(__global double* w, __global const long* idx, long nOff, long nNum)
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
inline void xwall_node(__global double* w, __global const double* u, long n, long e,
                       double sum, __global const double* mt, __global const double* lt,
                       __global const double* fa, __global double* hist)
{
  const double p = hist[e];
  const double un = u[n];
  w[n] = fa[e] * ((sum + mt[e] * un) + lt[e] * p) - p;
  hist[e] = un;
}

/* Half cell: S = u[full1] + (u[along1] + u[along2])/2. */
__kernel void xhalf(__global double* w, __global const double* u, __global const long* idx,
                    __global const double* mt, __global const double* lt,
                    __global const double* fa, __global double* hist,
                    long full1, long full2, long along1, long along2, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  xwall_node(w, u, n, e, u[n + full1] + (u[n + along1] + u[n + along2]) / 2.0, mt, lt, fa, hist);
}

/* Three-quarter cell: S = u[full1] + u[full2] + (u[along1] + u[along2])/2. */
__kernel void xthreequarter(__global double* w, __global const double* u,
                            __global const long* idx, __global const double* mt,
                            __global const double* lt, __global const double* fa,
                            __global double* hist, long full1, long full2, long along1,
                            long along2, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  xwall_node(w, u, n, e, (u[n + full1] + u[n + full2]) + (u[n + along1] + u[n + along2]) / 2.0,
             mt, lt, fa, hist);
}

/* Quarter cell: S = (u[along1] + u[along2])/2. */
__kernel void xquarter(__global double* w, __global const double* u, __global const long* idx,
                       __global const double* mt, __global const double* lt,
                       __global const double* fa, __global double* hist,
                       long full1, long full2, long along1, long along2, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  xwall_node(w, u, n, e, (u[n + along1] + u[n + along2]) / 2.0, mt, lt, fa, hist);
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

}  // namespace kor::core
