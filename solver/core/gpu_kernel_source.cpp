#include "solver/core/gpu_kernel_source.h"

namespace kor::core {

// Buffers: the state slots are separate arrays (levels 0..3, accumulators
// 4, 5); each node carries a medium index into a table of six admittances
// y0..y5 per medium, the same table the processor's node pass reads.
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

/* METAL: the new level of every listed node is 0. */
__kernel void xmetal(__global double* w, __global const long* idx, long nOff, long nNum)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  w[idx[nOff + i]] = 0.0;
}

/* ABSORBER and MAGNETIC wall: o = newest level, y = y1 of the node's medium,
   p = the node's value one level before o (kept in ru), Y = its load.
     new = D * (neighbours + a*y*u + b*Y*p) - p,  D = 2 / (W + |a*y| + b*Y)
   Entries marked -1 repeat a node of the same block and only pass their
   history on; every entry's history becomes the value read. */
__kernel void xabs(__global double* w, __global const double* o,
                   __global const uint* medium, __global const double* table,
                   __global const long* idx, __global const int* typ,
                   __global const double* ry, __global double* ru,
                   long nOff, long nNum, long nX, long nodes)
{
  const long i = (long)get_global_id(0);
  if (i >= nNum) return;
  const long e = nOff + i;
  const long n = idx[e];
  if (n >= 1 && n - nX >= 0 && n + 1 < nodes && n + nX < nodes) {
    const double uL = o[n - 1], uR = o[n + 1], uD = o[n - nX], uU = o[n + nX];
    const double u = o[n];
    const double p = ru[e];
    const double Y = ry[e];
    const double yv = table[6 * (long)medium[n] + 1];
    const double D2 = 2.0 / ((2.0 + fabs(0.5 * yv)) + Y);
    const double D3 = 2.0 / ((3.0 + fabs(0.75 * yv)) + 0.5 * Y);
    const double D1 = 2.0 / ((1.0 + fabs(0.25 * yv)) + 1.5 * Y);
    switch (typ[e]) {
      case 7:  w[n] = D2 * (((uD + (uL + uR) / 2.0) + (yv / 2.0) * u) + Y * p) - p; break;
      case 11: w[n] = D2 * (((uR + (uU + uD) / 2.0) + (yv / 2.0) * u) + Y * p) - p; break;
      case 13: w[n] = D2 * (((uU + (uL + uR) / 2.0) + (yv / 2.0) * u) + Y * p) - p; break;
      case 14: w[n] = D2 * (((uL + (uU + uD) / 2.0) + (yv / 2.0) * u) + Y * p) - p; break;
      case 3:  w[n] = D3 * ((((uR + uD) + (uL + uU) / 2.0) + 0.75 * yv * u) + (Y / 2.0) * p) - p; break;
      case 6:  w[n] = D3 * ((((uL + uD) + (uU + uR) / 2.0) + 0.75 * yv * u) + (Y / 2.0) * p) - p; break;
      case 9:  w[n] = D3 * ((((uU + uR) + (uL + uD) / 2.0) + 0.75 * yv * u) + (Y / 2.0) * p) - p; break;
      case 12: w[n] = D3 * ((((uL + uU) + (uR + uD) / 2.0) + 0.75 * yv * u) + (Y / 2.0) * p) - p; break;
      case 21: w[n] = D1 * (((uL + uU) / 2.0 + (yv / 4.0) * u) + 1.5 * Y * p) - p; break;
      case 22: w[n] = D1 * (((uU + uR) / 2.0 + (yv / 4.0) * u) + 1.5 * Y * p) - p; break;
      case 23: w[n] = D1 * (((uR + uD) / 2.0 + (yv / 4.0) * u) + 1.5 * Y * p) - p; break;
      case 24: w[n] = D1 * (((uL + uD) / 2.0 + (yv / 4.0) * u) + 1.5 * Y * p) - p; break;
      case 15:
      case 16: w[n] = 0.0; break;
      default: break;
    }
  }
  ru[e] = o[n];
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
