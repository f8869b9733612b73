// The shape builders of CKorBoundaryTpl. Block coordinates are relative to
// the link position; h is half a grid step.

#include <climits>
#include <cmath>

#include "field_viewer/kor_boundary_tpl.h"
#include "foundation/sections/block_list.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// A cell count for a message: NaN as 0, the rest saturated into int.
int CountForMessage(double count) {
  // NaN compares false with everything, so it is caught before the range tests; converting NaN to
  // int would be undefined.
  if (std::isnan(count)) return 0;
  if (count >= INT_MAX) return INT_MAX;
  if (count <= INT_MIN) return INT_MIN;
  return static_cast<int>(count);
}

}  // namespace

// A rectangle is four edge strips of half-width h plus two extra sizes for its height and width;
// the counts given to Reserve match what is added below.
void CKorBoundaryTpl::BuildRect(const CKorVXH_BlockList* block, CKorLibError& error, double delta) {
  if (!BeginShape(block, error) || !Reserve(4, 2, error)) return;
  const double h = delta / 2;
  const double xMin = block->GetXmin(), xMax = block->GetXmax();
  const double yMin = block->GetYmin(), yMax = block->GetYmax();
  AddEdgeStrip({xMin, yMin}, {xMin, yMax}, h);
  AddEdgeStrip({xMin, yMax}, {xMax, yMax}, h);
  AddEdgeStrip({xMax, yMin}, {xMax, yMax}, h);
  AddEdgeStrip({xMin, yMin}, {xMax, yMin}, h);
  AddExtraSize({xMin, yMin}, {xMin, yMax}, yMax - yMin);
  AddExtraSize({xMin, yMax}, {xMax, yMax}, xMax - xMin);
}

void CKorBoundaryTpl::BuildPolygon(const CKorVXH_BlockList* block, CKorLibError& error,
                                   double delta) {
  if (!BeginShape(block, error)) return;
  const int n = block->GetPointCount();
  const double* xs = block->GetPointsX();
  const double* ys = block->GetPointsY();
  // A dielectric polygon is closed; any other kind is an open line.
  const bool closed = kind_ == kBlockDielectric;
  // A closed polygon of n points has n edges and an open line has n − 1: a triangle gives 3 cells
  // when closed and 2 when open.
  const int cells = closed ? n : n - 1;
  if (cells < 2 || xs == nullptr || ys == nullptr) {
    Clear();
    error.SetError("memory allocation in BlockList Tpl array");
    return;
  }
  if (!Reserve(static_cast<size_t>(cells), static_cast<size_t>(n), error)) return;
  const double h = delta / 2;
  auto length = [&](int a, int b) {
    return std::sqrt((xs[a] - xs[b]) * (xs[a] - xs[b]) + (ys[a] - ys[b]) * (ys[a] - ys[b]));
  };
  for (int k = 0; k + 1 < n; ++k) {
    AddExtraSize({xs[k], ys[k]}, {xs[k + 1], ys[k + 1]}, length(k, k + 1));
    AddEdgeStrip({xs[k], ys[k]}, {xs[k + 1], ys[k + 1]}, h);
  }
  // The closing length is added for every kind, giving n sizes for n points, while the closing
  // strip is added only for a closed polygon.
  AddExtraSize({xs[n - 1], ys[n - 1]}, {xs[0], ys[0]}, length(n - 1, 0));
  if (closed) AddEdgeStrip({xs[n - 1], ys[n - 1]}, {xs[0], ys[0]}, h);
}

void CKorBoundaryTpl::BuildCircle(const CKorVXH_BlockList* block, CKorLibError& error,
                                  double delta) {
  if (!BeginShape(block, error) || !Reserve(0, 2, error)) return;
  const double rMin = block->GetXmin(), rMax = block->GetXmax();
  const double fMin = block->GetYmin(), fMax = block->GetYmax();
  const double sweep = fMax - fMin;
  // Counts stay in double until they are known to be sane: a file may hold
  // any radius.
  const double u = std::trunc(sweep * rMax / delta + 0.5);
  // An inner radius within one step counts as a full sector: no inner arc and no radial edges.
  const bool fullSector = std::fabs(rMin) <= delta;
  const double v = fullSector ? 0.0 : std::trunc(sweep * rMin / delta + 0.5);
  // outer + 1 arc boxes, plus two radial strips and v inner boxes when there is an inner radius: u
  // = 31 and v = 5 give 31 + 1 + 2 + 5 = 39.
  const double count = fullSector ? u + 1 : u + v + 3;
  AddExtraSize({0.0, 0.0}, {0.0, rMax}, rMax);
  if (!fullSector) AddExtraSize({0.0, -rMin}, {0.0, 0.0}, rMin);
  // The negated test also rejects NaN, as when delta and the sweep are both 0.
  if (!(count >= 1.0) || count > kMaxOutlineCells || u < 0.0 || v < 0.0) {
    error.SetErrorString(
        platform::FormatC("error data for circle Block, nPoint = %d", CountForMessage(count)));
    return;
  }
  if (!Reserve(static_cast<size_t>(count), 2, error)) return;
  const int outer = static_cast<int>(u);
  const int inner = static_cast<int>(v);
  // With no sweep the outer arc is a single box of zero size.
  AddArc(rMax, fMin, fMax, outer > 0 ? sweep / outer : 0.0, outer + 1);
  if (fullSector) return;
  const double h = delta / 2;
  // The radial edge at fMin runs from outer to inner, and the edge at fMax runs from inner to
  // outer.
  AddEdgeStrip({rMax * std::cos(fMin), rMax * std::sin(fMin)},
               {rMin * std::cos(fMin), rMin * std::sin(fMin)}, h);
  AddEdgeStrip({rMin * std::cos(fMax), rMin * std::sin(fMax)},
               {rMax * std::cos(fMax), rMax * std::sin(fMax)}, h);
  // A single inner box cannot take a step of sweep/(inner − 1), so it is added whole.
  if (inner == 1) {
    AddArcBox(rMin, fMin, fMax);
  } else if (inner >= 2) {
    AddArc(rMin, fMin, fMax, sweep / (inner - 1), inner);
  }
}

void CKorBoundaryTpl::BuildInputX(const CKorVXH_BlockList* block, CKorLibError& error,
                                  double delta) {
  if (!BeginShape(block, error) || !Reserve(1, 1, error)) return;
  const double h = delta / 2;
  const double y1 = block->GetXmin(), y2 = block->GetXmax();
  // An X input is a vertical strip 2h wide, centred on x = 0, from y1 − h to y2 + h.
  AddCell({-h, y1 - h}, {-h, y2 + h}, {h, y2 + h}, {h, y1 - h});
  AddExtraSize({0.0, y1}, {0.0, y2}, y2 - y1);
}

void CKorBoundaryTpl::BuildInputY(const CKorVXH_BlockList* block, CKorLibError& error,
                                  double delta) {
  if (!BeginShape(block, error) || !Reserve(1, 1, error)) return;
  const double h = delta / 2;
  const double x1 = block->GetXmin(), x2 = block->GetXmax();
  // A Y input is the same strip laid along x, centred on y = 0, from x1 − h to x2 + h.
  AddCell({x1 - h, -h}, {x1 - h, h}, {x2 + h, h}, {x2 + h, -h});
  AddExtraSize({x1, 0.0}, {x2, 0.0}, x2 - x1);
}

}  // namespace kor
