#pragma once
// What differs between the programs that draw graph lists with the plot
// view: the axis type tables, how a stored point becomes a world point, the
// legend text, the X range of automatic X and the Home and End commands.
// Each program gives its own.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "plot_framework/lists/graph_record.h"
#include "plot_framework/lists/parameter_block.h"
#include "plot_framework/plot/axis_types.h"
#include "plot_framework/plot/plot_state.h"
#include "plot_framework/plot/value_rounding.h"
#include "plot_framework/plot/view_graph_points.h"

namespace kor {

struct PlotFlavour {
  // Full reloads run on a worker while the user waits; false: at once on
  // the calling thread.
  bool reloadOnWorker = true;
  AxisTypeTable xTypes;
  AxisTypeTable yTypes;
  // World X of stored X value x, the index-th point of its graph.
  std::function<double(int xType, double x, int index)> worldX;
  // World Y of point j by the Y and X types. figures are the graph's (zeros
  // for data without); envelope is the magnitude at the last extremum of the
  // amplitude before point j (PeakEnvelope).
  std::function<double(GraphRecord& graph, const GraphFigures& figures, int j, int yType, int xType,
                       double envelope)>
      worldY;
  // How the world Y of a graph's points carries the rounding of the values
  // it is computed from; null: in proportion to itself.
  std::function<RoundingCarry(const GraphRecord& graph, int yType, int xType)> yRounding;
  // The legend text of a graph.
  std::function<std::string(const GraphRecord& graph, const GraphFigures& figures)> legend;
  // The X range that automatic X and Resize window set.
  std::function<void(const PlotState& state, double& xmin, double& xmax)> fullXRange;
  // Home (toEnd false) or End on a manual X range: the new X range.
  std::function<void(const PlotState& state, bool toEnd, double& xmin, double& xmax)> edgeXRange;
  // X-range commands compute the graphs anew over the new range; false:
  // the data do not depend on it and the view only rescales.
  bool rangeRecomputes = true;
  // The Y-type status pane also shows the data's frequency.
  bool typeStatusWithFrequency = true;
  // A flavour whose axis names or world X follow the list's parameters (a
  // unit of the user's) takes them here whenever the view takes them.
  std::function<void(const ParameterBlock& parameters, PlotFlavour& flavour)> followParameters;
  // Logical points and the drawn points of the visible graphs, and per
  // graph the count the marker step is reckoned from; null:
  // BuildLogicalPoints, and the step from the drawn count.
  std::function<std::vector<DrawnGraphPoints>(
      const PlotState& state, std::span<const GraphRecord> graphs,
      std::vector<ViewGraphPoints>& points, std::vector<int>& markerCounts)>
      buildLogicalPoints;
  // Add characteristics: the open dialog's title and filter.
  std::string addTitle;
  std::string addFilter;
};

}  // namespace kor
