#include "plot_framework/plot/plot_transform.h"

#include <algorithm>
#include <cmath>

#include "plot_framework/plot/clipped_line.h"
#include "plot_framework/plot/graph_figures.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot/value_rounding.h"

namespace kor {

namespace {
// low..high (low <= high) is one value within rounding, equal ends too.
bool WithinRounding(double low, double high, double roundingScale) {
  return high - low <= kRoundingShare * std::max({std::fabs(low), std::fabs(high), roundingScale});
}
}  // namespace

void PadRange(double& low, double& high, double roundingScale) {
  const bool usable = std::isfinite(low) && std::isfinite(high) && low <= high &&
                      low > -kExtentLimit && high < kExtentLimit;
  if (!usable) {
    low = 0.0;
    high = 1.0;
  } else if (WithinRounding(low, high, roundingScale)) {
    double value = low + (high - low) / 2;
    // A loss of 0 dB comes back as 0 and 1e-15: the larger end is the noise.
    if (std::fabs(value) <= kRoundingShare * roundingScale) value = 0.0;
    const double margin = value == 0.0 ? 0.5 : 0.05 * std::fabs(value);
    low = value - margin;
    high = value + margin;
  }
}

std::vector<double> PeakEnvelope(const std::vector<ComplexValue>& values) {
  // Below this sum the amplitude counts as zero, which also marks an extremum.
  constexpr double kTiny = 6.675221575521604e-308;
  std::vector<double> plotted(values.size(), 0.0);
  double e = 0.0, f = 0.0, g = 0.0;
  bool extremumSeen = false;
  for (size_t j = 0; j < values.size(); ++j) {
    plotted[j] = e;
    if (j == 2) {
      f = values[1].re;
      g = values[2].re;
    } else if (j > 2) {
      const double v = values[j].re;
      if ((v - g) * (g - f) < 0.0 || std::fabs(f) + std::fabs(g) + std::fabs(v) < kTiny) {
        e = std::fabs(g);
        extremumSeen = true;
      } else if (!extremumSeen) {
        e = std::fabs(g);
      }
      f = g;
      g = v;
    }
  }
  return plotted;
}

std::vector<ViewGraphPoints> MakeGraphPoints(std::span<const GraphRecord> graphs) {
  std::vector<ViewGraphPoints> points(graphs.size());
  for (size_t i = 0; i < graphs.size(); ++i) {
    const size_t count = static_cast<size_t>(std::max(graphs[i].PointCount(), 0));
    points[i].world.resize(count);
    points[i].logical.resize(count);
  }
  return points;
}

namespace {
struct Extent {
  double low = kExtentLimit;
  double high = -kExtentLimit;
  void Take(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
};
}  // namespace

void TransformData(PlotState& state, std::span<GraphRecord> graphs, const PlotFlavour& flavour,
                   std::vector<ViewGraphPoints>& points) {
  Extent xExtent, yExtent;
  double yRoundingScale = 0.0;
  const size_t count = std::min(graphs.size(), points.size());
  for (size_t i = 0; i < count; ++i) {
    GraphRecord& graph = graphs[i];
    ViewGraphPoints& view = points[i];
    if (!graph.DrawFlag) continue;
    // Buffers made for an earlier count never get more points than they hold.
    const size_t n = std::min({view.world.size(), graph.XValues.size(),
                               graph.Expression ? graph.XValues.size() : graph.YValues.size()});
    const GraphFigures figures = FiguresOf(graph);
    const std::vector<double> envelope = PeakEnvelope(graph.YValues);
    const RoundingCarry carry = flavour.yRounding
                                    ? flavour.yRounding(graph, state.nYType, state.nXType)
                                    : RoundingCarry::kProportional;
    for (size_t j = 0; j < n; ++j) {
      WorldPoint& p = view.world[j];
      const int index = static_cast<int>(j);
      p.x = flavour.worldX(state.nXType, graph.XValues[j], index);
      const double e = j < envelope.size() ? envelope[j] : 0.0;
      p.y = flavour.worldY(graph, figures, index, state.nYType, state.nXType, e);
      // A Y that is not a number (a value never computed) makes no point.
      if (std::isnan(p.y)) continue;
      xExtent.Take(p.x);
      if (state.nAFlagX || (state.Xmin <= p.x && p.x <= state.Xmax)) {
        yExtent.Take(p.y);
        yRoundingScale = std::max(yRoundingScale, RoundingScale(carry, p.y));
      }
    }
  }
  if (state.nAFlagX) {
    state.Xmin = xExtent.low;
    state.Xmax = xExtent.high;
  }
  if (state.nAFlagY) {
    state.Ymin = yExtent.low;
    state.Ymax = yExtent.high;
  }
  PadRange(state.Xmin, state.Xmax);
  // A range the user set is padded only when its own ends are within rounding.
  PadRange(state.Ymin, state.Ymax, state.nAFlagY ? yRoundingScale : 0.0);
}

namespace {
// Where y lies against the Y range: below, within, above, or no value.
int SideOfYRange(const PlotState& s, double y) {
  if (!std::isfinite(y)) return 2;
  return y < s.Ymin ? -1 : (y > s.Ymax ? 1 : 0);
}
}  // namespace

std::vector<DrawnGraphPoints> BuildLogicalPoints(const PlotState& state,
                                                 std::span<const GraphRecord> graphs,
                                                 std::vector<ViewGraphPoints>& points) {
  std::vector<DrawnGraphPoints> drawn(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (i >= graphs.size() || !graphs[i].DrawFlag) continue;
    ViewGraphPoints& view = points[i];
    const size_t n = std::min(view.world.size(), view.logical.size());
    for (size_t j = 0; j < n; ++j)
      view.logical[j] = {ToLogicalX(state, view.world[j].x), ToLogicalY(state, view.world[j].y)};
    ClippedLine line(state, drawn[i]);
    bool anyKept = false;
    for (size_t j = 0; j < n; ++j) {
      const WorldPoint& p = view.world[j];
      const bool withinX = state.Xmin <= p.x && p.x <= state.Xmax;
      // Points off the X range take no place, but the line runs to the edge.
      if (!withinX) {
        line.Add(p, view.logical[j], false);
        continue;
      }
      // Inner points of a run on one side of the Y range add nothing to
      // the line; a point without a value is never one.
      const int side = SideOfYRange(state, p.y);
      const bool innerOfRun =
          anyKept && j > 0 && j + 1 < n && side != 2 && view.world[j + 1].x < state.Xmax &&
          SideOfYRange(state, view.world[j - 1].y) == side &&
          SideOfYRange(state, view.world[j + 1].y) == side &&
          view.logical[j].y == view.logical[j - 1].y && view.logical[j].y == view.logical[j + 1].y;
      if (innerOfRun) continue;
      line.Add(p, view.logical[j]);
      anyKept = true;
    }
  }
  return drawn;
}

bool HasOnlyNonFiniteValues(const ViewGraphPoints& points) {
  bool anyValue = false;
  for (const WorldPoint& p : points.world) {
    if (std::isfinite(p.y)) return false;
    anyValue = anyValue || !std::isnan(p.y);
  }
  return anyValue;
}

bool LiesOutsideTheView(const ViewGraphPoints& points, const DrawnGraphPoints& drawn) {
  const bool anyFinite = std::any_of(points.world.begin(), points.world.end(), [](WorldPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
  });
  // A point inside, or a line's end on the edge: part of a line in the plot.
  const bool anyDrawn = std::any_of(drawn.begin(), drawn.end(), [](const LogicalPoint& p) {
    return p.place != PointPlace::kOutside;
  });
  return anyFinite && !anyDrawn;
}

const char* LegendNote(const ViewGraphPoints& points, const DrawnGraphPoints& drawn) {
  if (HasOnlyNonFiniteValues(points)) return kNoFiniteValueNote;
  if (LiesOutsideTheView(points, drawn)) return kOutsideViewNote;
  return "";
}

int MarkerStep(int keptCount, int reduce) {
  return reduce ? keptCount / 20 + 1 : 1;
}

}  // namespace kor
