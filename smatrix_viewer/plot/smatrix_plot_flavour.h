#pragma once
// The plot view of KORPLOT: X is frequency in GHz, MHz, kHz, Hz or a unit
// of the user's; Y one of VSWR, loss, |S| and the phase of S. Reloads run at
// once on the calling thread, X-range commands only rescale, points outside
// the X range lie on the nearest shown point, and Home and End move the X
// range to the first or last frequency of the shown graphs.

#include <span>
#include <string>
#include <vector>

#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/plot/plot_flavour.h"
#include "smatrix_viewer/characteristics/x_units.h"

namespace kor {

// document is borrowed (Home and End read its graphs) and outlives the
// flavour.
PlotFlavour SMatrixPlotFlavour(const GraphListDocument& document);

// The X types with the user unit's name as entry 4.
AxisTypeTable SMatrixXTypes(const SMatrixXUnits& units);
AxisTypeTable SMatrixYTypeTable();

// Point j of a graph holds values the solver gave: its S value, or the
// value of every file of its expression, is no not-computed mark.
bool IsComputedPoint(const GraphRecord& graph, size_t j);

// World Y of point j of a graph by Y code: the characteristic of its S
// value, or of its expression (wrapped phases over the user X unit); not a
// number for a point that was never computed, which is no point. An S value
// with a part that is not a number (in a file of another program), or a
// characteristic undefined there, gives an infinite one: a point without a
// finite value, as the loss of S = 0 is.
double SMatrixWorldY(GraphRecord& graph, int j, int yCode, int xCode);

// How a graph's world Y by Y code carries the rounding of the S values it
// comes from.
RoundingCarry SMatrixRoundingCarry(const GraphRecord& graph, int yCode, int xCode);

// "- name - Input1 Mod1 Input2 Mod2", followed by " - not computed" when
// the graph has points but none of them was computed.
std::string SMatrixLegend(const GraphRecord& graph);

// Logical points of the visible graphs, every point but those never
// computed, the line cut at the plot's edges (ClippedLine); points outside
// the X range keep their places among the markers' steps. markerCounts gets
// each graph's shown count, the points within the X range.
std::vector<DrawnGraphPoints> ClippedLogicalPoints(const PlotState& state,
                                                   std::span<const GraphRecord> graphs,
                                                   std::vector<ViewGraphPoints>& points,
                                                   std::vector<int>& markerCounts);

}  // namespace kor
