#pragma once
// The drawn points of one graph, built from its points in order: a line
// that leaves the plot ends where it crosses the edge and starts again where
// it comes back, a point outside the plot or without a finite value gets
// neither line nor marker, and what lies inside is drawn as it is.

#include "plot_framework/plot/plot_state.h"
#include "plot_framework/plot/segment_clip.h"
#include "plot_framework/plot/view_graph_points.h"

namespace kor {

class ClippedLine {
 public:
  // Borrows state and out; both must outlive the builder.
  ClippedLine(const PlotState& state, DrawnGraphPoints& out);

  // The line does not come to the next point.
  void Break();

  // Point p of the data, at logical point logical. A point that does not
  // count (counts false) takes no place among the drawn points when it
  // lies outside the plot; the line still runs towards it to the edge.
  void Add(WorldPoint p, LogicalPoint logical, bool counts = true);

 private:
  void Push(LogicalPoint point, PointPlace place);
  void PushEdge(WorldPoint p);

  const PlotState& state_;
  WorldRect rect_;
  DrawnGraphPoints& out_;
  WorldPoint last_;
  bool haveLast_ = false;
  bool gap_ = false;
};

}  // namespace kor
