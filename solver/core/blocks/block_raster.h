#pragma once
// The rasteriser: which lattice samples of a shape cover a grid node, and
// with what fill weight. Written once over any shape type (block_shape.h);
// the shape is a template parameter, so the per-sample test is inlined and
// nothing is dispatched per node.
//
// A sample (j, k) covers the node lattice.NodeOf(j, k) when the shape holds
// it and, for shapes tested in link-relative coordinates, the sample lies in
// the grid (IsInsideGrid). Box samples always cover their nearest node.
// Visiting order: column by column (x outer, y inner), the order of a
// block's node list; or one row, in column order, for the parallel fill.

#include <cstdint>

#include "solver/core/blocks/block_lattice.h"
#include "solver/core/blocks/block_shape.h"

namespace kor::core {

// Edge weight of sample (j, k) of a lattice of columns x rows: 1, halved on
// the first column, halved again on the last, likewise for rows.
inline double EdgeWeight(int j, int k, int columns, int rows) {
  double w = 1.0;
  if (j == 0) w *= 0.5;
  if (j == columns - 1) w *= 0.5;
  if (k == 0) w *= 0.5;
  if (k == rows - 1) w *= 0.5;
  return w;
}

// 1 and the fill weight when sample (j, k) covers its node, else 0.
template <class Shape>
inline bool CoveredSample(const Shape& shape, const BlockLattice& lattice, int j, int k,
                          double& weight) {
  if constexpr (Shape::kWeightRule == ShapeWeightRule::kEdgeHalving) {
    weight = EdgeWeight(j, k, lattice.columns, lattice.rows);
    return true;
  } else {
    const double u = lattice.sampleX[j];
    const double v = lattice.sampleY[k];
    if (!shape.Contains(u, v) || !lattice.InGrid(j, k)) return false;
    const double d = lattice.delta;
    const int m = static_cast<int>(shape.Contains(u, v - d)) + shape.Contains(u + d, v) +
                  shape.Contains(u, v + d) + shape.Contains(u - d, v);
    weight = GetNodeWeight(m);
    return true;
  }
}

// Whether sample (j, k) covers its node (CoveredSample without the weight).
template <class Shape>
inline bool SampleCovers(const Shape& shape, const BlockLattice& lattice, int j, int k) {
  if constexpr (Shape::kWeightRule == ShapeWeightRule::kEdgeHalving) {
    return true;
  } else {
    return shape.Contains(lattice.sampleX[j], lattice.sampleY[k]) && lattice.InGrid(j, k);
  }
}

// visit(j, k, node, weight) for every covering sample, columns outer; stops
// early when visit returns false. Returns false when it stopped early.
template <class Shape, class Visit>
bool ForEachCoveredSample(const Shape& shape, const BlockLattice& lattice, Visit&& visit) {
  double w = 0.0;
  for (int j = 0; j < lattice.columns; ++j) {
    for (int k = 0; k < lattice.rows; ++k) {
      if (CoveredSample(shape, lattice, j, k, w) && !visit(j, k, lattice.NodeOf(j, k), w)) {
        return false;
      }
    }
  }
  return true;
}

// Number of covering samples.
template <class Shape>
int64_t CountCoveredSamples(const Shape& shape, const BlockLattice& lattice) {
  if constexpr (Shape::kWeightRule == ShapeWeightRule::kEdgeHalving) {
    return static_cast<int64_t>(lattice.columns) * lattice.rows;
  } else {
    int64_t count = 0;
    for (int j = 0; j < lattice.columns; ++j) {
      for (int k = 0; k < lattice.rows; ++k) count += SampleCovers(shape, lattice, j, k);
    }
    return count;
  }
}

}  // namespace kor::core
