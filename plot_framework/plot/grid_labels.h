#pragma once
// The values the grid lines are labelled with: each computed on its own from
// the range, so that no rounding piles up from one line to the next.

namespace kor {

// The grid has this many steps each way: eleven lines.
inline constexpr int kGridLineSteps = 10;

// Value of grid line k of count steps from low to high: low + k·step. A
// value within a billionth of a step of zero is zero, so the zero line
// never reads "2.22e-16".
double GridLabelValue(double low, double high, int k, int count);

}  // namespace kor
