/*
 * Turns zoom, shift, edge, toggle, resize, viewport and rubber-band commands into edits of the
 * PlotState ranges and the automatic flags nAFlagX and nAFlagY. Zooms and shifts clear the flag of
 * each range they move, so automatic ranging keeps the new range. Each command returns a
 * RangeFollowUp telling the caller what to redo. kNothing comes only from MoveXToEdge while X is
 * automatic, or from a rubber band narrow on both sides.
 */
#include "plot_framework/plot/range_commands.h"

#include <algorithm>

#include "plot_framework/plot/plot_mapping.h"

namespace kor {

namespace {
// The range scaled about its centre: half-width factor × width.
void ScaleAboutCentre(double& low, double& high, double halfWidthFactor) {
  // Example: for 0..4 with factor 0.25, the centre is 2 and the width 4, giving 1..3. With factor
  // 1.0 the same range becomes -2..6.
  const double centre = (low + high) / 2;
  const double width = high - low;
  low = centre - halfWidthFactor * width;
  high = centre + halfWidthFactor * width;
}

// Each end is placed factor × width from the centre, so 0.25 halves the width and 1.0 doubles it.
double ZoomFactor(bool zoomIn) {
  return zoomIn ? 0.25 : 1.0;
}

void Shift(double& low, double& high, int direction) {
  // Example: 0..10 with direction +1 becomes 1..11, and the width is kept.
  const double step = 0.1 * (high - low) * direction;
  low += step;
  high += step;
}

// A rubber-band side narrower than this share of its current range's width leaves that range as it
// was.
constexpr double kSmallBand = 0.1;
}  // namespace

RangeFollowUp ZoomBoth(PlotState& s, bool zoomIn) {
  s.nAFlagX = 0;
  s.nAFlagY = 0;
  ScaleAboutCentre(s.Xmin, s.Xmax, ZoomFactor(zoomIn));
  ScaleAboutCentre(s.Ymin, s.Ymax, ZoomFactor(zoomIn));
  return RangeFollowUp::kRescale;
}

RangeFollowUp ZoomX(PlotState& s, bool zoomIn) {
  s.nAFlagX = 0;
  ScaleAboutCentre(s.Xmin, s.Xmax, ZoomFactor(zoomIn));
  return RangeFollowUp::kRecompute;
}

RangeFollowUp ZoomY(PlotState& s, bool zoomIn) {
  s.nAFlagY = 0;
  ScaleAboutCentre(s.Ymin, s.Ymax, ZoomFactor(zoomIn));
  return RangeFollowUp::kRescale;
}

RangeFollowUp ShiftX(PlotState& s, int direction) {
  s.nAFlagX = 0;
  Shift(s.Xmin, s.Xmax, direction);
  return RangeFollowUp::kRecompute;
}

RangeFollowUp ShiftY(PlotState& s, int direction) {
  s.nAFlagY = 0;
  Shift(s.Ymin, s.Ymax, direction);
  return RangeFollowUp::kRescale;
}

RangeFollowUp MoveXToEdge(PlotState& s, const PlotFlavour& flavour, bool toEnd) {
  // With automatic X on, the edge move is refused and nothing need follow.
  if (s.nAFlagX) return RangeFollowUp::kNothing;
  flavour.edgeXRange(s, toEnd, s.Xmin, s.Xmax);
  return RangeFollowUp::kRecompute;
}

RangeFollowUp ToggleAutoX(PlotState& s, const PlotFlavour& flavour) {
  s.nAFlagX = !s.nAFlagX;
  // Turning the flag on replaces X at once. Turning it off keeps the current X as the manual
  // range.
  if (s.nAFlagX) flavour.fullXRange(s, s.Xmin, s.Xmax);
  return RangeFollowUp::kRecompute;
}

RangeFollowUp ToggleAutoY(PlotState& s) {
  s.nAFlagY = !s.nAFlagY;
  return RangeFollowUp::kRescale;
}

RangeFollowUp ResizeWindow(PlotState& s, const PlotFlavour& flavour) {
  s.nAFlagX = 1;
  s.nAFlagY = 1;
  flavour.fullXRange(s, s.Xmin, s.Xmax);
  return RangeFollowUp::kRecompute;
}

RangeFollowUp FitViewport(PlotState& s, int clientRight, int clientBottom) {
  // Example: a client area of 20000 × 20000 gives PlotRight 14000 and PlotBottom -18000.
  s.PlotRight = static_cast<int>(0.7 * clientRight);
  s.PlotBottom = static_cast<int>(-0.9 * clientBottom);
  UpdateLayout(s);
  return RangeFollowUp::kRescale;
}

RangeFollowUp ApplyRubberBand(PlotState& s) {
  // All four corners go through the current ranges before any range is written, because ToWorldX
  // and ToWorldY read s.
  double x1 = ToWorldX(s, s.ZoomBox.left), x2 = ToWorldX(s, s.ZoomBox.right);
  double y1 = ToWorldY(s, s.ZoomBox.top), y2 = ToWorldY(s, s.ZoomBox.bottom);
  // A drag up or to the left gives reversed corners; the swaps keep each range low to high.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Example: with X at 0..10, a band over 2..2.5 is 0.5 wide, under 1. X and its flag stay
  // untouched.
  const bool wideX = x2 - x1 >= kSmallBand * (s.Xmax - s.Xmin);
  const bool wideY = y2 - y1 >= kSmallBand * (s.Ymax - s.Ymin);
  if (!wideX && !wideY) return RangeFollowUp::kNothing;
  // Set first, so a narrow Y side ends with automatic Y on, while a wide one clears the flag
  // below.
  s.nAFlagY = 1;
  if (wideY) {
    s.Ymin = y1;
    s.Ymax = y2;
    s.nAFlagY = 0;
  }
  if (wideX) {
    s.Xmin = x1;
    s.Xmax = x2;
    s.nAFlagX = 0;
  }
  return RangeFollowUp::kRecompute;
}

}  // namespace kor
