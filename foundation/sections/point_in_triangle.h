#pragma once
// Point-in-triangle test of the polygon blocks.

namespace kor {

// 1 when (px, py) lies inside the triangle or on its edges. A degenerate
// (zero-area) triangle holds only the points of its segment.
int PointInTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double px,
                    double py);

}  // namespace kor
