#pragma once
// The labels of one axis's grid lines. Each is printed with the axis's
// format; when that format prints two neighbouring labels alike (a zoomed
// range: "1.28", "1.28"), the labels take the fewest more digits that tell
// every neighbour apart. Labels that differ already stay as the format
// prints them.

#include <string>
#include <vector>

namespace kor {

// Labels of the grid lines k = 0..count from low to high (GridLabelValue),
// with format as ValidateAxisFormat leaves it.
std::vector<std::string> AxisLabels(const std::string& format, double low, double high, int count);

// format with its one conversion's precision set to precision.
std::string WithLabelPrecision(const std::string& format, int precision);

}  // namespace kor
