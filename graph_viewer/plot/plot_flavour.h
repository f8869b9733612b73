#pragma once
// What differs between the programs that draw graph lists with the plot
// view: the axis type tables, how a stored point becomes a world point, the
// legend text, the X range of automatic X and the Home and End commands.
// KORLOBE's is PatternPlotFlavour.

#include <functional>
#include <string>

#include "graph_viewer/lists/graph_record.h"
#include "graph_viewer/plot/axis_types.h"
#include "graph_viewer/plot/plot_state.h"

namespace kor {

struct PlotFlavour {
  // Full reloads run on a worker while the user waits; false: at once on
  // the calling thread.
  bool reloadOnWorker = true;
  AxisTypeTable xTypes;
  AxisTypeTable yTypes;
  // World X of stored X value x, the index-th point of its graph.
  std::function<double(int xType, double x, int index)> worldX;
  // World Y of point j. figures are the graph's (zeros for data without);
  // envelope is the magnitude at the last extremum of the amplitude before
  // point j (PeakEnvelope).
  std::function<double(GraphRecord& graph, const GraphFigures& figures, int j, int yType,
                       double envelope)>
      worldY;
  // The legend text of a graph.
  std::function<std::string(const GraphRecord& graph, const GraphFigures& figures)> legend;
  // The X range that automatic X and Resize window set.
  std::function<void(const PlotState& state, double& xmin, double& xmax)> fullXRange;
  // Home (toEnd false) or End on a manual X range: the new X range.
  std::function<void(const PlotState& state, bool toEnd, double& xmin, double& xmax)> edgeXRange;
};

// The figures of a file graph's loader, or of the last file of an expression
// graph; zeros when the graph has no loader.
GraphFigures FiguresOf(const GraphRecord& graph);

// KORLOBE: directional patterns over angles or times, Y as amplitude, dB,
// VSWR or loss, legends with KND and Kip.
PlotFlavour PatternPlotFlavour();

// The plotted Y of a pattern graph's point by Y type: N·y, 20·log10(N·y), y,
// 20·log10(y), VSWR (1 + e)/(1 - e) and e of the envelope.
double PatternWorldY(int yType, double y, double normalization, double envelope);

// "- name" or, for a sector-flagged graph, "-name;", then KND and Kip (or the
// emitted power of a large array); a blank in their place when the graph has
// no pattern.
std::string PatternLegend(const GraphRecord& graph, const GraphFigures& figures);

}  // namespace kor
