/*
 * Solves square systems by Gaussian elimination with partial pivoting, reducing the row-major
 * matrix and every right-hand-side column together, then back-substituting so each rhs column is
 * overwritten by its solution. SolveLinearSystem is the one-column case.
 */
#include "foundation/wideband/wideband_linear_solve.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace kor {

int SolveLinearSystem(double* matrix, double* rhs, int n) {
  return SolveLinearSystemColumns(matrix, rhs, n, 1);
}

int SolveLinearSystemColumns(double* matrix, double* rhs, int n, int m) {
  if (n < 1 || m < 1) return 0;
  const size_t N = static_cast<size_t>(n);
  const size_t M = static_cast<size_t>(m);
  auto a = [&](size_t row, size_t col) -> double& { return matrix[row * N + col]; };
  auto r = [&](size_t row, size_t col) -> double& { return rhs[row * M + col]; };

  // The singularity threshold is relative to the largest diagonal magnitude taken before any
  // elimination.
  double largestDiagonal = 0;
  for (size_t i = 0; i < N; ++i) largestDiagonal = std::fmax(largestDiagonal, std::fabs(a(i, i)));

  for (size_t j = 0; j < N; ++j) {
    size_t pivotRow = j;
    double pivot = std::fabs(a(j, j));
    for (size_t k = j + 1; k < N; ++k) {
      if (std::fabs(a(k, j)) > pivot) {
        pivot = std::fabs(a(k, j));
        pivotRow = k;
      }
    }
    // For example, with a largest diagonal of 1e4, any pivot below 1e-2 returns 0, leaving matrix
    // and rhs partly eliminated.
    if (pivot < 1e-300 || pivot < 1e-6 * largestDiagonal) return 0;
    if (pivotRow != j) {
      for (size_t c = 0; c < N; ++c) std::swap(a(j, c), a(pivotRow, c));
      for (size_t c = 0; c < M; ++c) std::swap(r(j, c), r(pivotRow, c));
    }
    for (size_t k = j + 1; k < N; ++k) {
      const double factor = a(k, j) / a(j, j);
      if (factor == 0) continue;
      for (size_t c = j; c < N; ++c) a(k, c) -= factor * a(j, c);
      for (size_t c = 0; c < M; ++c) r(k, c) -= factor * r(j, c);
    }
  }
  // Rows run from last to first, and `row-- > 0` stops at 0 without unsigned wrap-around. Rows
  // below already hold solutions in r.
  for (size_t row = N; row-- > 0;) {
    for (size_t c = 0; c < M; ++c) {
      double x = r(row, c);
      for (size_t k = row + 1; k < N; ++k) x -= a(row, k) * r(k, c);
      r(row, c) = x / a(row, row);
    }
  }
  return 1;
}

}  // namespace kor
