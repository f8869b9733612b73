/*
 * Derives each label directly from its index k.
 */
#include "plot_framework/plot/grid_labels.h"

#include <cmath>

namespace kor {

double GridLabelValue(double low, double high, int k, int count) {
  const double step = (high - low) / count;
  const double value = low + k * step;
  // With step 0.2, any residue below 2e-10 becomes exactly 0.
  if (std::fabs(value) < std::fabs(step) * 1e-9) return 0.0;
  return value;
}

}  // namespace kor
