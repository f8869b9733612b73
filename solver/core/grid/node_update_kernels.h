#pragma once
// The node update formulas of the two solver modes, written once over a
// value type V that is either double or a vector of doubles, so the vector
// body and the scalar remainder of a span share one expression. Operand
// order is part of the contract: the card kernels compute the same
// expressions in the same order, the build never contracts into fused
// multiply-adds, and lane-wise vector arithmetic is exactly the scalar IEEE
// arithmetic, so every node gets the same bits whichever path computes it.

#include <cstdint>
#include <cstring>

namespace kor::core {

namespace kernels {

// Vectors of doubles: two lanes every x86-64 processor has (SSE2); four and
// eight for the node passes built for AVX2 and AVX-512 and chosen at run
// time. Lane-wise arithmetic is the scalar arithmetic, so the width never
// changes a bit.
using Vec2 = double __attribute__((vector_size(16)));
using Vec4 = double __attribute__((vector_size(32)));
using Vec8 = double __attribute__((vector_size(64)));

// Lanes of V (1 for double).
template <class V>
inline constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));

template <class V>
[[gnu::always_inline]] inline V Broadcast(double x) {
  if constexpr (kLanes<V> == 1) {
    return x;
  } else {
    V v{};
    for (int i = 0; i < kLanes<V>; ++i) v[i] = x;
    return v;
  }
}
template <class V>
[[gnu::always_inline]] inline V Load(const double* p) {
  V v{};
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
[[gnu::always_inline]] inline void Store(double* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// X-mode, one node n of phase k. s = newest level (neighbours sL at n-1,
// sR at n+1, sD at n-nX, sU at n+nX), o2 = level before, o1 = level before
// that, wOld = the written slot's old content (three levels back), aOld =
// the written accumulator (r of two steps back), b = the read accumulator
// (r of the previous step); y0..y5 the node's admittances.
//   r := ((((sR + sL) + sD) + sU) + s*y1) + o2*y2
//   w := ((((r + aOld) - y4*b) + o2*y3) - (s + o1)*y5)*y0
//        + ((-wOld - (o2 + o2)) + y4*(s + o1))
template <class V>
[[gnu::always_inline]] inline void XNodeUpdate(V sL, V sR, V sD, V sU, V s, V o1, V o2, V wOld,
                                               V aOld, V b, V y0, V y1, V y2, V y3, V y4, V y5,
                                               V& r, V& w) {
  r = ((((sR + sL) + sD) + sU) + s * y1) + o2 * y2;
  const V so1 = s + o1;
  w = ((((r + aOld) - y4 * b) + o2 * y3) - so1 * y5) * y0 + ((-wOld - (o2 + o2)) + y4 * so1);
}

// H-mode, one node: d := ((((sR + sL) + sD) + sU) + y0*s)*y1 - d.
template <class V>
[[gnu::always_inline]] inline V HNodeUpdate(V sL, V sR, V sD, V sU, V s, V dOld, V y0, V y1) {
  return ((((sR + sL) + sD) + sU) + y0 * s) * y1 - dOld;
}

}  // namespace kernels

}  // namespace kor::core
