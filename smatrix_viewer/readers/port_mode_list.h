#pragma once
// The port-mode list that a text S-matrix export declares, and what both
// text readers do with it: clamp the element into it and find the row and
// column of the element in a record of n x n values.

#include <cstdint>
#include <vector>

#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

struct PortMode {
  int port = 0;
  int mode = 0;
};

// Every number below 1 becomes 1; Input1 and Input2 above the port P of the
// last entry become P; Mod1 and Mod2 above the mode of the last entry of
// their port become that mode. False (the numbers left as far as they got)
// when there is no entry, P < 1, or a port has no entry or a mode below 1.
bool ClampToPortModes(const std::vector<PortMode>& list, SMatrixElement& element);

// Index of the last entry equal to (port, mode); -1 when there is none.
int64_t LastIndexOf(const std::vector<PortMode>& list, int port, int mode);

}  // namespace kor
