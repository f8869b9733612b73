#include "foundation/sections/point_in_triangle.h"

#include <gtest/gtest.h>

using namespace kor;

namespace {

struct Point {
  double x, y;
};

struct Case {
  Point a, b, c, p;
  int inside;
};

TEST(PointInTriangle, Table) {
  const Case cases[] = {
      // right triangle (0,0) (4,0) (0,4)
      {{0, 0}, {4, 0}, {0, 4}, {1, 1}, 1},
      {{0, 0}, {4, 0}, {0, 4}, {2, 0}, 1},  // on an edge
      {{0, 0}, {4, 0}, {0, 4}, {0, 3}, 1},  // on an edge
      {{0, 0}, {4, 0}, {0, 4}, {2, 2}, 1},  // on the hypotenuse
      {{0, 0}, {4, 0}, {0, 4}, {4, 0}, 1},  // a vertex
      {{0, 0}, {4, 0}, {0, 4}, {0, 0}, 1},  // a vertex
      {{0, 0}, {4, 0}, {0, 4}, {2.01, 2}, 0},
      {{0, 0}, {4, 0}, {0, 4}, {-0.1, 1}, 0},
      {{0, 0}, {4, 0}, {0, 4}, {5, 0}, 0},  // on the edge's line, beyond the vertex
      // the same triangle in the other winding
      {{0, 4}, {4, 0}, {0, 0}, {1, 1}, 1},
      {{0, 4}, {4, 0}, {0, 0}, {3, 3}, 0},
      // a thin triangle with non-integer coordinates: the midpoint of an edge
      {{0.1, 0.2}, {10.3, 0.7}, {5.5, 0.9}, {5.2, 0.45}, 1},
      // degenerate: a segment from (0,0) to (4,4)
      {{0, 0}, {2, 2}, {4, 4}, {1, 1}, 1},
      {{0, 0}, {2, 2}, {4, 4}, {4, 4}, 1},
      {{0, 0}, {2, 2}, {4, 4}, {5, 5}, 0},  // on the line, off the segment
      {{0, 0}, {2, 2}, {4, 4}, {-1, -1}, 0},
      {{0, 0}, {2, 2}, {4, 4}, {1, 2}, 0},
      // degenerate with a repeated vertex
      {{0, 0}, {0, 0}, {3, 0}, {2, 0}, 1},
      {{0, 0}, {0, 0}, {3, 0}, {4, 0}, 0},
      // degenerate: all three vertices at one point
      {{1, 1}, {1, 1}, {1, 1}, {1, 1}, 1},
      {{1, 1}, {1, 1}, {1, 1}, {2, 2}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInTriangle(c.a.x, c.a.y, c.b.x, c.b.y, c.c.x, c.c.y, c.p.x, c.p.y), c.inside)
        << "(" << c.a.x << "," << c.a.y << ") (" << c.b.x << "," << c.b.y << ") (" << c.c.x << ","
        << c.c.y << ") point (" << c.p.x << "," << c.p.y << ")";
  }
}

}  // namespace
