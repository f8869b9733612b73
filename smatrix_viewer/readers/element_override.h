#pragma once
// A graph's data-file name may begin with "*i1;m1;i2;m2;*": that element is
// read from the file behind the second star in place of the graph's own.

#include <string>

#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

// Returns the file name behind the override. When the text between the
// stars gives four numbers of 0 or more they replace element; otherwise
// element stays. A name without a leading '*' and a second '*' is returned
// unchanged.
std::string ParseElementOverride(const std::string& name, SMatrixElement& element);

}  // namespace kor
