#pragma once
// The grid part shared by field frames and topology maps: nY rows, row 0
// first, each a CR LF followed by nX values, either printed with the user's
// field-value format or stored as 8-byte little-endian IEEE doubles when that
// format is empty.

#include <cstdio>
#include <functional>
#include <string>

namespace kor::core {

// Fills out[0..nX-1] with the values of one row.
using GridRowSource = std::function<void(int row, double* out)>;

// Writes the rows; false when a write fails. Requires: nX, nY >= 0 and, when
// not empty, format holds one real conversion (validated output format).
bool WriteGridRows(std::FILE* file, int nX, int nY, const std::string& format,
                   const GridRowSource& fillRow);

}  // namespace kor::core
