#include "solver/core/loop/phase_blocks.h"

#include <algorithm>

namespace kor::core {

namespace {

// Zones from the hooks' rows: a row a hook writes is read by the passes of
// the rows beside it; interior rows only. Free stretches too low for tiles
// of the wanted depth go to the zones beside them.
std::vector<RowRange> ZonesOf(std::vector<RowRange> hookRows, int first, int last, int wanted) {
  std::vector<RowRange> zones;
  for (RowRange r : hookRows) {
    r.begin = std::max(r.begin - 1, first);
    r.end = std::min(r.end + 1, last);
    if (r.begin < r.end) zones.push_back(r);
  }
  std::sort(zones.begin(), zones.end(),
            [](const RowRange& a, const RowRange& b) { return a.begin < b.begin; });
  const int lowest = 2 * wanted;
  std::vector<RowRange> merged;
  for (const RowRange& z : zones) {
    if (!merged.empty() && z.begin - merged.back().end < lowest)
      merged.back().end = std::max(merged.back().end, z.end);
    else
      merged.push_back(z);
  }
  if (!merged.empty()) {
    if (merged.front().begin - first < lowest) merged.front().begin = first;
    if (last - merged.back().end < lowest) merged.back().end = last;
  }
  return merged;
}

// Tiles per free stretch: together at least bandCount, each stretch at
// least one, more where the rows per tile are highest.
std::vector<int> TileCounts(const std::vector<RowRange>& pieces, int bandCount) {
  std::vector<int> count(pieces.size(), 1);
  int total = static_cast<int>(pieces.size());
  while (total < bandCount) {
    int best = -1;
    double bestRows = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const int rows = pieces[i].end - pieces[i].begin;
      if (count[i] >= rows) continue;
      const double perTile = static_cast<double>(rows) / count[i];
      if (perTile > bestRows) {
        bestRows = perTile;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) break;
    ++count[static_cast<size_t>(best)];
    ++total;
  }
  return count;
}

}  // namespace

BlockPlan MakeBlockPlan(int nX, int nY, int bandCount, int wantedDepth,
                        const std::vector<NodeRegion>& hookRegions, bool limitZones) {
  BlockPlan plan;
  const int bands = std::max(bandCount, 1);
  const int wanted = std::max(wantedDepth, 1);
  const int first = 1, last = nY - 1;  // the interior rows
  plan.tiles.assign(static_cast<size_t>(bands), {});
  plan.seams.assign(static_cast<size_t>(bands), {});
  if (wanted < 2 || last - first < 1 || nX < 3) return plan;

  // Strips along the sides and the rows of the other regions; a node a
  // hook writes is read by the passes of the nodes beside it.
  const int side = nX / 4;
  int leftEnd = 1, rightBegin = nX - 1;
  std::vector<RowRange> hookRows;
  for (const NodeRegion& r : hookRegions) {
    const RowRange rows{std::max(r.rows.begin - 1, first), std::min(r.rows.end + 1, last)};
    if (rows.begin >= rows.end) continue;
    const ColumnRange cols{r.columns.begin - 1, r.columns.end + 1};
    if (cols.end <= 1 + side)
      leftEnd = std::max(leftEnd, cols.end);
    else if (cols.begin >= nX - 1 - side)
      rightBegin = std::min(rightBegin, cols.begin);
    else
      hookRows.push_back(r.rows);
  }
  plan.columns = BlockColumns{leftEnd, rightBegin, nX - 1, leftEnd > 1, rightBegin < nX - 1};
  const int freeColumns = rightBegin - leftEnd;
  const int columnSides = plan.columns.stripLeft + plan.columns.stripRight;
  if (freeColumns < 1) return plan;

  const std::vector<RowRange> zones = ZonesOf(std::move(hookRows), first, last, wanted);
  std::vector<RowRange> pieces;
  int row = first;
  for (const RowRange& z : zones) {
    if (z.begin > row) pieces.push_back({row, z.begin});
    row = z.end;
  }
  if (row < last) pieces.push_back({row, last});
  if (pieces.empty()) return plan;

  int freeRows = 0;
  for (const RowRange& p : pieces) freeRows += p.end - p.begin;
  for (const RowRange& z : zones)
    plan.zones.push_back({z.begin, z.end, z.begin > first, z.end < last});

  const std::vector<int> counts = TileCounts(pieces, bands);
  int tileCount = 0;
  for (int c : counts) tileCount += c;
  int depth = columnSides > 0 ? std::min(wanted, freeColumns / columnSides) : wanted;
  int tileIndex = 0;
  int rowsBefore = 0;  // free rows below the current tile
  for (size_t i = 0; i < pieces.size(); ++i) {
    const int height = pieces[i].end - pieces[i].begin;
    const int n = counts[i];
    int begin = pieces[i].begin;
    for (int t = 0; t < n; ++t, ++tileIndex) {
      const int rows = height / n + (t < height % n ? 1 : 0);
      const BlockTile tile{begin, begin + rows, begin > first, begin + rows < last};
      const int band = tileCount == bands
                           ? tileIndex
                           : std::min(bands - 1, static_cast<int>(int64_t{rowsBefore + rows / 2} *
                                                                  bands / std::max(freeRows, 1)));
      plan.tiles[static_cast<size_t>(band)].push_back(tile);
      if (t + 1 < n) plan.seams[static_cast<size_t>(band)].push_back(tile.end);
      const int sides = tile.shrinkBelow + tile.shrinkAbove;
      if (sides > 0) depth = std::min(depth, rows / sides);
      begin += rows;
      rowsBefore += rows;
    }
  }
  plan.depth = std::max(depth, 1);
  // The zones go one pass at a time, between the hooks; when they are
  // more than an eighth of a band's work, blocks gain too little.
  if (limitZones && ZoneNodesPerPass(plan, nX, nY) * 8 * bands > int64_t{last - first} * (nX - 2))
    plan.depth = 1;
  return plan;
}

int64_t ZoneNodesPerPass(const BlockPlan& plan, int nX, int nY) {
  const int grow = plan.depth - 1;
  int64_t nodes = 0;
  for (const BlockZone& z : plan.zones)
    nodes += int64_t{z.end - z.begin + (z.growBelow + z.growAbove) * grow} * nX;
  const BlockColumns& c = plan.columns;
  nodes += int64_t{(c.begin - 1) + (c.last - c.end) + (c.stripLeft + c.stripRight) * grow} * nY;
  return nodes;
}

}  // namespace kor::core
