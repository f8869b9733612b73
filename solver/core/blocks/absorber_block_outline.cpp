// Ring sectors and polygons of ABSORBER and MAGNETIC blocks: outlines traced
// as digital lines, each point stamped as a 2 x 2 group of nodes, so the
// wall is two nodes thick and has a face on either side.

#include <cmath>
#include <cstdint>

#include "platform/c_locale.h"
#include "platform/memory.h"
#include "solver/core/blocks/absorber_block.h"
#include "solver/core/blocks/block_build_start.h"
#include "solver/core/grid/cell_position.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

using platform::FormatC;

struct Grid {
  double xMin, xMax, yMin, yMax, d;
  int nX;
};

Grid GridOf(const CKorVXH_IndanParam& param) {
  Grid g{};
  param.GetBounds(g.xMin, g.xMax, g.yMin, g.yMax);
  g.d = param.GetDelta();
  g.nX = param.GetNX();
  return g;
}

struct Cells {
  int column, row;
};

// Cell of a point, or an error naming the axis ("Xmin"/"Ymin" as the
// outline builders report it).
bool CellOf(const Grid& g, double x, double y, int block, Cells& c, CKorLibError& error) {
  if (!TruncateCellPosition((x - g.xMin) / g.d + 0.5, c.column)) {
    error.SetErrorString(FormatC("Very big Xmin for block %d", block));
    return false;
  }
  if (!TruncateCellPosition((y - g.yMin) / g.d + 0.5, c.row)) {
    error.SetErrorString(FormatC("Very big Ymin for block %d", block));
    return false;
  }
  return true;
}

// Room for the precomputed entry count, checked against the available
// memory first (the count comes from the task's coordinates).
bool ReserveEntries(std::vector<BoundaryNode>& nodes, int64_t entries, int block,
                    CKorLibError& error) {
  nodes.clear();
  const uint64_t bytes = static_cast<uint64_t>(entries) * sizeof(BoundaryNode);
  if (static_cast<uint64_t>(entries) > nodes.max_size() ||
      bytes > platform::AvailableMemoryBytes()) {
    error.SetErrorString(FormatC("Not enought memory for block %d", block));
    return false;
  }
  nodes.reserve(static_cast<size_t>(entries));
  return true;
}

struct Point {
  double x, y;
};

int64_t LinePointCount(const Cells& s, const Cells& e) {
  return std::abs(static_cast<int64_t>(e.column) - s.column) +
         std::abs(static_cast<int64_t>(e.row) - s.row);
}

// The digital line from S towards E (E excluded): dx + dy points
// (xs + sx*i*d, ys + sy*j*d), 4-connected; ties go to the y-leading form.
template <class Emit>
void TraceLine(const Grid& g, Point s, Cells cs, Cells ce, const Emit& emit) {
  const int64_t dx = std::abs(static_cast<int64_t>(ce.column) - cs.column);
  const int64_t dy = std::abs(static_cast<int64_t>(ce.row) - cs.row);
  const double sx = cs.column < ce.column ? 1.0 : -1.0;
  const double sy = cs.row < ce.row ? 1.0 : -1.0;
  auto at = [&](int64_t i, int64_t j) {
    emit(Point{s.x + sx * static_cast<double>(i) * g.d, s.y + sy * static_cast<double>(j) * g.d});
  };
  if (dy < dx) {
    if (dy == 0) {
      for (int64_t i = 0; i < dx; ++i) at(i, 0);
      return;
    }
    int64_t i = 0;
    for (int64_t j = 0; j < dy; ++j) {
      while (dy * i < (j + 1) * dx) at(i++, j);
      at(i, j);
    }
  } else {
    if (dx == 0) {
      for (int64_t j = 0; j < dy; ++j) at(0, j);
      return;
    }
    int64_t j = 0;
    for (int64_t i = 0; i < dx; ++i) {
      while (dx * j < (i + 1) * dy) at(i, j++);
      at(i, j);
    }
  }
}

// A traced point: the node nearest to it (kept two cells inside the upper
// and right edges and one inside the lower and left ones) and its right,
// upper and upper-right neighbours; all four dropped when the point lies
// outside the grid box enlarged by d/2.
void Stamp(const Grid& g, const CKorVXH_IndanParam& param, Point p, double load,
           std::vector<BoundaryNode>& nodes) {
  const bool out = p.x < g.xMin - g.d / 2 || p.x > g.xMax + g.d / 2 || p.y < g.yMin - g.d / 2 ||
                   p.y > g.yMax + g.d / 2;
  double x = p.x, y = p.y;
  if (x >= g.xMax - 2 * g.d) x = g.xMax - 2.01 * g.d;
  if (y >= g.yMax - 2 * g.d) y = g.yMax - 2.01 * g.d;
  if (x <= g.xMin + g.d) x = g.xMin + 1.01 * g.d;
  if (y <= g.yMin + g.d) y = g.yMin + 1.01 * g.d;
  const int64_t n = param.NearestNode(x, y);
  for (int64_t offset : {int64_t{0}, int64_t{1}, int64_t{g.nX}, int64_t{g.nX} + 1})
    nodes.push_back({out ? -1 : n + offset, 16, load});
}

void FinishOutline(std::vector<BoundaryNode>& nodes, WallKind kind,
                   const CKorVXH_IndanParam& param) {
  KeepFirstOfEachNode(nodes);
  SetAbsorberNeighbourTypes(nodes, param.GetNX());
  if (kind == WallKind::kMagnetic) SetMagneticCornerTypes(nodes, param);
}

double LoadOf(WallKind kind, const CKorVXH_IndanParam& param) {
  return kind == WallKind::kAbsorber ? VacuumLoad(param.GetFreq(), param.GetDelta()) : 0.0;
}

void BuildCircle(WallKind kind, const BlockEntry* entry, const CKorVXH_IndanParam& param,
                 std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  if (!StartBlockBuild(entry, error)) return;
  const int block = entry->number;
  const Grid g = GridOf(param);
  const double x0 = entry->x0, y0 = entry->y0;
  const double rMin = entry->coord[0], rMax = entry->coord[1];
  const double fiMin = entry->coord[2], fiMax = entry->coord[3];
  const Point a{x0 + rMin * std::cos(fiMin), y0 + rMin * std::sin(fiMin)};
  const Point b{x0 + rMax * std::cos(fiMin), y0 + rMax * std::sin(fiMin)};
  const Point c{x0 + rMin * std::cos(fiMax), y0 + rMin * std::sin(fiMax)};
  const Point e{x0 + rMax * std::cos(fiMax), y0 + rMax * std::sin(fiMax)};
  Cells ca{}, cb{}, cc{}, ce{};
  if (!CellOf(g, a.x, a.y, block, ca, error) || !CellOf(g, b.x, b.y, block, cb, error) ||
      !CellOf(g, c.x, c.y, block, cc, error) || !CellOf(g, e.x, e.y, block, ce, error))
    return;
  const int64_t ni = 10 * static_cast<int64_t>((fiMax - fiMin) * rMin / g.d + 1);
  const int64_t no = 10 * static_cast<int64_t>((fiMax - fiMin) * rMax / g.d + 1);
  const int64_t entries = 4 * (LinePointCount(ca, cb) + LinePointCount(cc, ce) + ni + no);
  if (entries <= 0) {
    error.SetErrorString(FormatC("nNumNode <= 0 for block %d", block));
    return;
  }
  const double load = LoadOf(kind, param);
  if (!ReserveEntries(nodes, entries, block, error)) return;
  auto stamp = [&](Point p) { Stamp(g, param, p, load, nodes); };
  TraceLine(g, a, ca, cb, stamp);
  TraceLine(g, c, cc, ce, stamp);
  // An arc of count points ends one angle step beyond FImax, closing the
  // outline against the radial edge.
  for (const auto& [radius, count] : {std::pair{rMin, ni}, std::pair{rMax, no}}) {
    const double step = count < 3 ? 0.0 : (fiMax - fiMin) / static_cast<double>(count - 2);
    for (int64_t k = 0; k < count; ++k) {
      const double angle = fiMin + static_cast<double>(k) * step;
      stamp(Point{x0 + radius * std::cos(angle), y0 + radius * std::sin(angle)});
    }
  }
  FinishOutline(nodes, kind, param);
}

void BuildPolygon(WallKind kind, const BlockEntry* entry, const CKorVXH_IndanParam& param,
                  std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  if (!StartBlockBuild(entry, error)) return;
  const int block = entry->number;
  if (entry->pointsX.empty()) {
    error.SetError("Init pointer pX is NULL for block ");
    return;
  }
  if (entry->pointsY.size() != entry->pointsX.size()) {
    error.SetError("Init pointer pY is NULL for block ");
    return;
  }
  if (entry->PointCount() < 3) {
    error.SetError("Init nXY < 3 for block ");
    return;
  }
  const Grid g = GridOf(param);
  const size_t m = entry->pointsX.size();
  std::vector<Point> points(m);
  std::vector<Cells> cells(m);
  for (size_t k = 0; k < m; ++k) {
    points[k] = {entry->x0 + entry->pointsX[k], entry->y0 + entry->pointsY[k]};
    if (!CellOf(g, points[k].x, points[k].y, block, cells[k], error)) return;
  }
  int64_t entries = 0;
  for (size_t k = 1; k < m; ++k) entries += 4 * LinePointCount(cells[k - 1], cells[k]);
  if (entries <= 0) {
    error.SetErrorString(FormatC("nNumNode <= 0 for block %d", block));
    return;
  }
  const double load = LoadOf(kind, param);
  if (!ReserveEntries(nodes, entries, block, error)) return;
  auto stamp = [&](Point p) { Stamp(g, param, p, load, nodes); };
  // An open polyline: no line from the last point back to the first.
  for (size_t k = 1; k < m; ++k) TraceLine(g, points[k - 1], cells[k - 1], cells[k], stamp);
  FinishOutline(nodes, kind, param);
}

}  // namespace

void BuildCircleAbsorber(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                         std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  BuildCircle(WallKind::kAbsorber, entry, param, nodes, error);
}
void BuildCircleMagnetic(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                         std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  BuildCircle(WallKind::kMagnetic, entry, param, nodes, error);
}
void BuildPolygonAbsorber(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                          std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  BuildPolygon(WallKind::kAbsorber, entry, param, nodes, error);
}
void BuildPolygonMagnetic(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                          std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  BuildPolygon(WallKind::kMagnetic, entry, param, nodes, error);
}

}  // namespace kor::core
