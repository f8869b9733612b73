#pragma once
// From a list's stored points to the plot: world points by the axis types,
// automatic ranges and the padding of degenerate ranges (TransformData);
// logical points, clipping and the dropping of the inner points of
// horizontal runs (BuildLogicalPoints); the markers' step.

#include <span>
#include <vector>

#include "plot_framework/lists/graph_record.h"
#include "plot_framework/plot/plot_flavour.h"
#include "plot_framework/plot/plot_state.h"
#include "plot_framework/plot/view_graph_points.h"

namespace kor {

// The largest float: the extents start beyond it, and a range end at or
// beyond it is no range.
inline constexpr double kExtentLimit = 3.4028234663852886e38;

// Ends apart by no more than this share of the larger one's size, or of
// the largest rounding scale of the values between them (RoundingScale),
// are one value that rounding made two (a magnitude-phase round trip, a
// logarithm near 1 lose far less); a range measured in real data is wider.
inline constexpr double kRoundingShare = 1e-12;

// Ends within rounding of one value v (equal ends among them) become
// v -/+ 0.05|v|, or -0.5..0.5 when v itself is within rounding of 0, so a
// constant curve is drawn flat under distinct labels; a reversed,
// non-finite or float-overflowing range becomes 0..1. roundingScale is the
// largest rounding scale of the values the range holds (0: only the ends'
// own size counts).
void PadRange(double& low, double& high, double roundingScale = 0.0);

// The value plotted for Y types 4 and 5 at each point: the magnitude of the
// amplitude at the last local extremum found before the point (before the
// first, that of the point two places back; 0 for points 0 to 3).
std::vector<double> PeakEnvelope(const std::vector<ComplexValue>& values);

// One entry per graph, sized by the graph's point count.
std::vector<ViewGraphPoints> MakeGraphPoints(std::span<const GraphRecord> graphs);

// World points of every visible graph; with the automatic flags the ranges
// follow the points (Y only from points within the X range unless X is
// automatic too; a point whose Y is not a number counts in neither); then
// both ranges are padded, an automatic Y range as far as the rounding its
// values carry from their sources reaches (flavour.yRounding).
void TransformData(PlotState& state, std::span<GraphRecord> graphs, const PlotFlavour& flavour,
                   std::vector<ViewGraphPoints>& points);

// Logical points of every visible graph and the drawn ones: the points
// within the X range without the inner points of horizontal runs, the
// line cut at the plot's edges (ClippedLine).
std::vector<DrawnGraphPoints> BuildLogicalPoints(const PlotState& state,
                                                 std::span<const GraphRecord> graphs,
                                                 std::vector<ViewGraphPoints>& points);

// Some point of the graph has a Y and none a finite one (an infinite loss
// everywhere); a Y that is not a number is a point never computed.
bool HasOnlyNonFiniteValues(const ViewGraphPoints& points);

// Ends the legend of such a graph.
inline constexpr const char* kNoFiniteValueNote = " - no finite value";

// Some point of the graph has a finite value, yet nothing of it is drawn
// (drawn: its drawn points): no point lies in the plot and no line crosses
// it, as when a result comes up in the ranges of a zoom into another.
bool LiesOutsideTheView(const ViewGraphPoints& points, const DrawnGraphPoints& drawn);

// Ends the legend of such a graph; a double click in the plot ranges both
// axes to all graphs.
inline constexpr const char* kOutsideViewNote = " - outside the view; double-click for all";

// The note that ends the legend of a shown graph that draws nothing, and
// says why: kNoFiniteValueNote, kOutsideViewNote, or "" for a graph drawn.
const char* LegendNote(const ViewGraphPoints& points, const DrawnGraphPoints& drawn);

// Markers go on every step-th kept point: each one, or about 20 per graph
// when reduce is set.
int MarkerStep(int keptCount, int reduce);

}  // namespace kor
