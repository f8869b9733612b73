// Rectangles of ABSORBER and MAGNETIC blocks: the outer ring of the node box
// with wall codes and the ring just inside it with code 16 (held at zero).

#include <algorithm>
#include <cstdint>

#include "platform/c_locale.h"
#include "solver/core/blocks/absorber_block.h"
#include "solver/core/blocks/block_build_start.h"
#include "solver/core/grid/cell_position.h"
#include "solver/core/loop/wave_admittance.h"

namespace kor::core {
namespace {

using platform::FormatC;

struct RectBox {
  double xa, xb, ya, yb;
  int nx, ny;
};

// Appends count points starting at (x, y) and stepping by (dx, dy) with a
// running coordinate, each mapped to a node by map.
template <class Map>
void AppendRun(std::vector<BoundaryNode>& nodes, double x, double y, double dx, double dy,
               int count, int32_t code, double load, const Map& map) {
  for (int i = 0; i < count; ++i) {
    nodes.push_back({map(x, y), code, load});
    x += dx;
    y += dy;
  }
}

// Bits that the MAGNETIC rectangle adds to its outer groups next to the
// grid edges (the missing side counts as part of the block).
struct EdgeBits {
  int32_t lowerLeft = 0, lower = 0, lowerRight = 0, upperLeft = 0, upper = 0, upperRight = 0,
          left = 0, right = 0;
};

// The twelve groups in their order: inner ring (lower row, upper row, left
// column, right column), then the corners and edges of the outer ring.
template <class Map>
void AppendRing(std::vector<BoundaryNode>& nodes, const RectBox& b, double d, double load,
                const EdgeBits& e, const Map& map) {
  const int nx = b.nx, ny = b.ny;
  nodes.clear();
  nodes.reserve(static_cast<size_t>(4 * (nx + ny) - 6));
  AppendRun(nodes, b.xa + d, b.ya + d, d, 0, nx - 1, 16, load, map);
  AppendRun(nodes, b.xa + d, b.yb - d, d, 0, nx - 1, 16, load, map);
  AppendRun(nodes, b.xa + d, b.ya + d, 0, d, ny - 2, 16, load, map);
  AppendRun(nodes, b.xb - d, b.ya + d, 0, d, ny - 2, 16, load, map);
  const double xRight = b.xa + nx * d;
  nodes.push_back({map(b.xa, b.ya), 6 + e.lowerLeft, load});
  AppendRun(nodes, b.xa + d, b.ya, d, 0, nx - 1, 7 + e.lower, load, map);
  nodes.push_back({map(xRight, b.ya), 3 + e.lowerRight, load});
  nodes.push_back({map(b.xa, b.yb), 12 + e.upperLeft, load});
  AppendRun(nodes, b.xa + d, b.yb, d, 0, nx - 1, 13 + e.upper, load, map);
  nodes.push_back({map(xRight, b.yb), 9 + e.upperRight, load});
  AppendRun(nodes, b.xa, b.ya + d, 0, d, ny - 1, 14 + e.left, load, map);
  AppendRun(nodes, b.xb, b.ya + d, 0, d, ny - 1, 11 + e.right, load, map);
}

// The four cell positions in the order xa, xb, ya, yb; lowerRow is the
// position of the lower row (it differs for the MAGNETIC rectangle).
bool CheckCells(const RectBox& b, double lowerRow, const CKorVXH_IndanParam& param, int block,
                int cells[4], CKorLibError& error) {
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const double d = param.GetDelta();
  const double positions[4] = {(b.xa - xMin) / d + 0.5, (b.xb - xMin) / d + 0.5, lowerRow,
                               (b.yb - yMin) / d + 0.5};
  const char* const names[4] = {"Xmin", "Xmax", "Ymin", "Ymax"};
  for (int i = 0; i < 4; ++i) {
    if (!TruncateCellPosition(positions[i], cells[i])) {
      error.SetErrorString(FormatC("Very big %s for block %d", names[i], block));
      return false;
    }
  }
  return true;
}

}  // namespace

void BuildRectAbsorber(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                       std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  if (!StartBlockBuild(entry, error)) return;
  const int block = entry->number;
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const double d = param.GetDelta();
  const double load = VacuumLoad(param.GetFreq(), d);
  RectBox b{};
  b.xa = std::max(xMin + d, entry->x0 + entry->coord[0]);
  b.xb = std::min(xMax - 2 * d, entry->x0 + entry->coord[1]);
  b.ya = std::max(yMin + d, entry->y0 + entry->coord[2]);
  b.yb = std::min(yMax - 2 * d, entry->y0 + entry->coord[3]);
  int cells[4];
  if (!CheckCells(b, (b.ya - yMin) / d + 0.5, param, block, cells, error)) return;
  b.nx = cells[1] - cells[0];
  if (b.nx <= 0) {
    error.SetErrorString(FormatC("Xmax <= Xmin for block %d", block));
    return;
  }
  if (b.nx == 1) {
    error.SetErrorString(FormatC(
        "Xmax - Xmin for block %d must be >= 2*delta(%lg m) for type ABSORBER", block, 2 * d));
    return;
  }
  b.ny = cells[3] - cells[2];
  if (b.ny <= 0) {
    error.SetErrorString(FormatC("Ymax <= Ymin for block %d", block));
    return;
  }
  if (b.ny == 1) {
    error.SetErrorString(FormatC(
        "Ymax - Ymin for block %d must be >= 2*delta(%lg m) for type ABSORBER", block, 2 * d));
    return;
  }
  AppendRing(nodes, b, d, load, EdgeBits{},
             [&](double x, double y) { return param.NearestNode(x, y); });
}

void BuildRectMagnetic(const BlockEntry* entry, const CKorVXH_IndanParam& param,
                       std::vector<BoundaryNode>& nodes, CKorLibError& error) {
  if (!StartBlockBuild(entry, error)) return;
  const int block = entry->number;
  double xMin, xMax, yMin, yMax;
  param.GetBounds(xMin, xMax, yMin, yMax);
  const double d = param.GetDelta();
  RectBox b{};
  b.xa = std::max(xMin + d, entry->x0 + entry->coord[0]);
  b.xb = std::min(xMax - d, entry->x0 + entry->coord[1]);
  b.ya = std::max(yMin + d, entry->y0 + entry->coord[2]);
  b.yb = std::min(yMax - d, entry->y0 + entry->coord[3] + d);
  // The lower wall row is the row below ya's cell centre, so the wall
  // encloses one more row than the ABSORBER box.
  int cells[4];
  if (!CheckCells(b, (b.ya - yMin) / d - 0.5, param, block, cells, error)) return;
  b.nx = cells[1] - cells[0];
  if (b.nx < 0) {
    error.SetErrorString(FormatC("Xmax < Xmin for block %d", block));
    return;
  }
  if (b.nx <= 1) {
    error.SetErrorString(FormatC("Xmax - Xmin for block %d must be >= delta(%lg m) for type %s",
                                 block, d, "MAGNETIC"));
    return;
  }
  b.ny = cells[3] - cells[2];
  if (b.ny < 0) {
    error.SetErrorString(FormatC("Ymax < Ymin for block %d", block));
    return;
  }
  if (b.ny <= 1) {
    error.SetErrorString(FormatC("Ymax - Ymin for block %d must be >= delta(%lg m) for type %s",
                                 block, d, "MAGNETIC"));
    return;
  }
  const bool atLeft = b.xa < xMin + 1.5 * d;
  const bool atRight = b.xa + b.nx * d > xMax - 1.5 * d;
  const bool atBottom = b.ya < yMin + 1.5 * d;
  const bool atTop = b.yb > yMax - 1.5 * d;
  EdgeBits e;
  e.lowerLeft = (atLeft ? 1 : 0) + (atBottom ? 8 : 0);
  e.lower = atBottom ? 8 : 0;
  e.lowerRight = (atRight ? 4 : 0) + (atBottom ? 8 : 0);
  e.upperLeft = (atLeft ? 1 : 0) + (atTop ? 2 : 0);
  e.upper = atTop ? 2 : 0;
  e.upperRight = (atRight ? 4 : 0) + (atTop ? 2 : 0);
  e.left = atLeft ? 1 : 0;
  e.right = b.xb > xMax - 1.5 * d ? 4 : 0;
  AppendRing(nodes, b, d, 0.0, e, [&](double x, double y) { return param.NearestInnerNode(x, y); });
}

}  // namespace kor::core
