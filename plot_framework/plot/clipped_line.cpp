/*
 * Turns a graph's data points, fed in order through Add, into drawn points clipped to the plot
 * rectangle. The builder keeps the last finite point, so each new point can be joined to it
 * through ClipSegment. gap_ carries a pending break into the next Push.
 */
#include "plot_framework/plot/clipped_line.h"

#include <algorithm>
#include <cmath>

#include "plot_framework/plot/plot_mapping.h"

namespace kor {

namespace {
bool Same(WorldPoint a, WorldPoint b) {
  return a.x == b.x && a.y == b.y;
}
}  // namespace

// Ordered with min and max, so a reversed range still gives a proper rectangle for Contains and
// ClipSegment.
ClippedLine::ClippedLine(const PlotState& state, DrawnGraphPoints& out)
    : state_(state),
      rect_{std::min(state.Xmin, state.Xmax), std::max(state.Xmin, state.Xmax),
            std::min(state.Ymin, state.Ymax), std::max(state.Ymin, state.Ymax)},
      out_(out) {}

void ClippedLine::Break() {
  haveLast_ = false;
  gap_ = true;
}

void ClippedLine::Push(LogicalPoint point, PointPlace place) {
  // A gap before the first point is none.
  point.gapBefore = gap_ && !out_.empty();
  point.place = place;
  out_.push_back(point);
  gap_ = false;
}

void ClippedLine::PushEdge(WorldPoint p) {
  Push({ToLogicalX(state_, p.x), ToLogicalY(state_, p.y)}, PointPlace::kEdge);
}

void ClippedLine::Add(WorldPoint p, LogicalPoint logical, bool counts) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    if (counts) Push(logical, PointPlace::kOutside);
    Break();
    return;
  }
  const bool inside = Contains(rect_, p);
  if (haveLast_) {
    const bool lastInside = Contains(rect_, last_);
    const std::optional<WorldSegment> part = ClipSegment(last_, p, rect_);
    // A segment that only touches the plot from outside draws nothing.
    const bool touches = part && !lastInside && !inside && Same(part->from, part->to);
    if (part && !touches) {
      // The entry point is pushed before the exit point, so when both ends lie outside, the
      // crossing follows the line's direction. The entry point is dropped where it equals p, and
      // the exit point where it equals last_.
      if (!lastInside && !Same(part->from, p)) PushEdge(part->from);
      if (!inside && !Same(part->to, last_)) PushEdge(part->to);
    }
  }
  last_ = p;
  haveLast_ = true;
  // A skipped outside point sets gap_, so the next pushed point, such as an edge entry, starts a
  // new piece.
  if (inside)
    Push(logical, PointPlace::kInside);
  else if (counts)
    Push(logical, PointPlace::kOutside);
  else
    gap_ = true;
}

}  // namespace kor
