/*
 * Maps between world values and logical plot coordinates with one linear Share formula each way,
 * and clamps every result into the plot or the shown range. UpdateLayout and IsInsidePlot read the
 * same PlotState rectangle.
 */
#include "plot_framework/plot/plot_mapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kor {

double ClampBetween(double v, double a, double b) {
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  if (std::isnan(v)) return low;
  return std::clamp(v, low, high);
}

int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  // Clamping first keeps the cast defined, since converting a double outside int's range is
  // undefined.
  return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

namespace {
// The share of the way from a to b that v lies at; 0 for an empty range.
double Share(double v, double a, double b) {
  const double width = b - a;
  // An empty range maps every value to its first end.
  return width != 0.0 ? (v - a) / width : 0.0;
}
}  // namespace

int ToLogicalX(const PlotState& s, double x) {
  // With the plot at 2000..18000 and the range 1..10, x 5.5 has share 0.5 and logical x 10000.
  const double v = s.PlotLeft + (s.PlotRight - s.PlotLeft) * Share(x, s.Xmin, s.Xmax);
  return static_cast<int>(ClampBetween(v, s.PlotLeft, s.PlotRight));
}

int ToLogicalY(const PlotState& s, double y) {
  // Share 0 gives -PlotBottom, the lower edge, and share 1 gives -PlotTop, because y grows
  // upwards.
  const double v = (s.PlotBottom - s.PlotTop) * Share(y, s.Ymin, s.Ymax) - s.PlotBottom;
  return static_cast<int>(ClampBetween(v, -s.PlotBottom, -s.PlotTop));
}

double ToWorldX(const PlotState& s, int v) {
  const double w = Share(v, s.PlotLeft, s.PlotRight) * (s.Xmax - s.Xmin) + s.Xmin;
  return ClampBetween(w, s.Xmin, s.Xmax);
}

double ToWorldY(const PlotState& s, int v) {
  const double w = Share(v, -s.PlotBottom, -s.PlotTop) * (s.Ymax - s.Ymin) + s.Ymin;
  return ClampBetween(w, s.Ymin, s.Ymax);
}

void UpdateLayout(PlotState& s) {
  // The offsets are fixed: 1200 to 9200 right of the plot, and 1000 to 3000 above its lower edge.
  s.ReadoutBox = {s.PlotRight + 1200, 1000 - s.PlotBottom, s.PlotRight + 9200, 3000 - s.PlotBottom};
}

bool IsInsidePlot(const PlotState& s, int x, int y) {
  return s.PlotLeft < x && x < s.PlotRight && s.PlotTop < -y && -y < s.PlotBottom;
}

}  // namespace kor
