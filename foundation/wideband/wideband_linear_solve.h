#pragma once
// Gaussian elimination with partial pivoting for the normal equations of the
// wideband tone fit.

namespace kor {

// Solves A x = r for an n x n matrix A (row-major, destroyed) and the
// right-hand side r (n values, replaced by x). The pivot of column j is the
// first row at or below j with the largest magnitude; a pivot below 1e-300
// or below 1e-6 times the largest diagonal magnitude of A before elimination
// counts as singular. 1 on success, 0 when singular.
int SolveLinearSystem(double* matrix, double* rhs, int n);

// The same for m right-hand sides at once: rhs is n x m row-major (column c
// is one system) and is replaced by the m solutions. Each solution is bit for
// bit the one SolveLinearSystem gives for its column alone.
int SolveLinearSystemColumns(double* matrix, double* rhs, int n, int m);

}  // namespace kor
