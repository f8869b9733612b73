/*
 * Turns label sizes into the plot's left edge and into label thinning, with each scale reduced to
 * a share through FittingShare.
 */
#include "plot_framework/plot/label_room.h"

#include <algorithm>

namespace kor {

namespace {
// The share of size that fits into room, 1 when all of it does.
double FittingShare(int size, int room) {
  if (size <= room) return 1.0;
  // Negative room counts as none and gives share 0.
  return std::max(0, room) / static_cast<double>(size);
}
}  // namespace

int PlotLeftForLabels(int widestLabel, int plotRight) {
  const int needed = kYLabelLeft + std::max(0, widestLabel) + kYLabelGap;
  // limit stays at least kLeastPlotLeft, which keeps std::clamp's lower bound no greater than its
  // upper.
  const int limit = std::max(kLeastPlotLeft, plotRight / 2);
  return std::clamp(needed, kLeastPlotLeft, limit);
}

double YLabelScale(int widestLabel, int plotLeft) {
  return FittingShare(widestLabel, plotLeft - kYLabelLeft - kYLabelGap);
}

LabelThinning ThinLabels(int step, int extent) {
  for (int stride : {1, 2, 4})
    if (extent + kLabelGap <= stride * step) return {stride, 1.0};
  // With step 200 and extent 900, even 800 misses the needed 1000, so the scale is 700/900, about
  // 0.78.
  return {4, FittingShare(extent, 4 * step - kLabelGap)};
}

}  // namespace kor
