#include "plot_framework/plot/segment_clip.h"

#include <algorithm>

namespace kor {

bool Contains(const WorldRect& rect, WorldPoint p) {
  return rect.xmin <= p.x && p.x <= rect.xmax && rect.ymin <= p.y && p.y <= rect.ymax;
}

namespace {

// One end of the part: where along a..b it lies, and the edge that cut it
// there (axis 0: none, 1: an x edge, 2: a y edge) at value edge.
struct Cut {
  double t = 0.0;
  int axis = 0;
  double edge = 0.0;
};

// The parameter range [start.t, end.t] of a + t (b - a) that is still
// inside.
struct Span {
  Cut start{0.0};
  Cut end{1.0};

  // Narrows the span to the side of edge where values are at least edge
  // (atLeast) or at most edge, along one coordinate (axis) running from ->
  // to. Halved values keep the difference of any two finite doubles finite.
  bool Narrow(int axis, double from, double to, double edge, bool atLeast) {
    const double d = to * 0.5 - from * 0.5;
    const double e = edge * 0.5 - from * 0.5;
    if (d == 0.0) return atLeast ? e <= 0.0 : e >= 0.0;
    const double t = e / d;
    if (atLeast == (d > 0.0)) {
      if (t > start.t) start = {t, axis, edge};
    } else if (t < end.t) {
      end = {t, axis, edge};
    }
    return start.t <= end.t;
  }
};

double Between(double a, double b, double t) {
  return 2.0 * (a * 0.5 + t * (b * 0.5 - a * 0.5));
}

// The point of a..b at cut; the coordinate of the edge that cut it is the
// edge's own, which a segment far longer than the rectangle would lose to
// rounding.
WorldPoint At(WorldPoint a, WorldPoint b, const Cut& cut) {
  if (cut.t <= 0.0) return a;
  if (cut.t >= 1.0) return b;
  WorldPoint p{Between(a.x, b.x, cut.t), Between(a.y, b.y, cut.t)};
  if (cut.axis == 1) p.x = cut.edge;
  if (cut.axis == 2) p.y = cut.edge;
  return p;
}

}  // namespace

std::optional<WorldSegment> ClipSegment(WorldPoint a, WorldPoint b, const WorldRect& rect) {
  Span span;
  if (!span.Narrow(1, a.x, b.x, rect.xmin, true) || !span.Narrow(1, a.x, b.x, rect.xmax, false) ||
      !span.Narrow(2, a.y, b.y, rect.ymin, true) || !span.Narrow(2, a.y, b.y, rect.ymax, false))
    return std::nullopt;
  return WorldSegment{At(a, b, span.start), At(a, b, span.end)};
}

}  // namespace kor
