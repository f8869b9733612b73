#pragma once
// Room for the grid labels, so that no label runs over the Y axis or over
// its neighbour: the plot moves right for the widest Y label, and labels
// too long for their share of an axis are thinned out or set smaller.
// Sizes are logical units (0.01 mm).

namespace kor {

// Y labels are drawn from this x; the plot's left edge is at least
// kLeastPlotLeft.
inline constexpr int kYLabelLeft = 100;
inline constexpr int kLeastPlotLeft = 2000;
// Free space between a label and the next one, and between a Y label and
// the axis line (clear of the axis's arrow head too).
inline constexpr int kLabelGap = 100;
inline constexpr int kYLabelGap = 250;

// The plot's left edge for Y labels of which the widest is widestLabel:
// kLeastPlotLeft, or as far right as the label needs to end kYLabelGap
// before the axis, but at most half of plotRight (the plot keeps half of its
// width; longer labels are set smaller, YLabelScale).
int PlotLeftForLabels(int widestLabel, int plotRight);

// The share of their size that Y labels are set in so that the widest ends
// kYLabelGap before the axis at plotLeft: 1 when it fits.
double YLabelScale(int widestLabel, int plotLeft);

// Which labels of grid lines step apart are drawn and at what share of
// their size, for labels at most extent long along the axis.
struct LabelThinning {
  int stride = 1;  // every stride-th label, from the first
  double scale = 1.0;
  bool operator==(const LabelThinning&) const = default;
};

// Every label when each ends kLabelGap before the next begins; otherwise
// every second, then every fourth; when not even every fourth fits, every
// fourth set smaller to fit.
LabelThinning ThinLabels(int step, int extent);

}  // namespace kor
