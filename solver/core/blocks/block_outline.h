#pragma once
// Outlines of METAL segments: the staircase of grid steps from a start
// point towards a point dxCells, dyCells cells away.
//
// A = |dx|, B = |dy|; the major axis is x when B < A, else y; M major and m
// minor steps. For L = 0 .. m-1 every next major count k with k < M and
// k*m < (L+1)*M gives the point (k, L), then the point (k, L) with the
// current k closes the corner; the remaining k < M give (k, m). That is
// M + m points, consecutive points differing in one axis only; the end
// point (M, m) is left to the next segment. Point (p, q) (in x, y counts,
// signed towards the end) lies at (sx + p*d, sy + q*d).

#include <cstdint>
#include <cstdlib>

namespace kor::core {

template <class Emit>
void ForEachStaircasePoint(double sx, double sy, int64_t dxCells, int64_t dyCells, double d,
                           Emit&& emit) {
  const int64_t a = std::llabs(dxCells);
  const int64_t b = std::llabs(dyCells);
  const double signX = dxCells < 0 ? -1.0 : 1.0;
  const double signY = dyCells < 0 ? -1.0 : 1.0;
  const bool majorX = b < a;
  const int64_t major = majorX ? a : b;
  const int64_t minor = majorX ? b : a;
  auto place = [&](int64_t k, int64_t l) {
    const int64_t p = majorX ? k : l;
    const int64_t q = majorX ? l : k;
    emit(sx + signX * static_cast<double>(p) * d, sy + signY * static_cast<double>(q) * d);
  };
  int64_t k = 0;
  for (int64_t l = 0; l < minor; ++l) {
    // k*m < (L+1)*M in 128 bits: cell counts reach 2^32.
    while (k < major && static_cast<__int128>(k) * minor < static_cast<__int128>(l + 1) * major) {
      place(k, l);
      ++k;
    }
    place(k, l);
  }
  for (; k < major; ++k) place(k, minor);
}

}  // namespace kor::core
