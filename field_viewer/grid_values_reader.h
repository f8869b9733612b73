#pragma once
// The binary grids of field frames and topology files: nY rows of nX values
// of `accuracy` bytes (little-endian IEEE single or double), two separator
// bytes after every row (a CR LF that belongs to the next row; after the last
// row of a file they may be missing). Sizes from a file are checked against
// the bytes that are really there before anything is allocated.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "field_viewer/raw_frame_layout.h"

namespace kor {

// Most values one grid may hold: an index into it must fit in an int.
inline constexpr int64_t kMaxGridValues = INT32_MAX;

// nX·nY in 64 bits (0 when either is below 1).
int64_t GridValueCount(int nX, int nY);

// Bytes from the first value to the end of the last value of a grid:
// nY·nX·accuracy + 2·(nY − 1); -1 when a size is below 1 or on overflow.
int64_t GridDataBytes(int nX, int nY, int accuracy);

// Bytes between the stream's position and the end of its file; -1 when
// unknown.
int64_t BytesLeftInFile(std::FILE* file);

// True when the file still holds a whole grid of this shape.
bool FileHoldsGrid(std::FILE* file, int nX, int nY, int accuracy);

// Allocates nX·nY doubles into out after checking the available memory.
// False (out empty) when the memory is not there.
bool AllocateGrid(int nX, int nY, std::vector<double>& out);

// Reads the rows into out[0 .. nX·nY − 1] (accuracy 4 or 8), consuming the
// two bytes after each row when present. False when a row cannot be read
// whole; the values before that point are kept. With seen, what the rows
// held besides the values is noted there (a field frame's check).
bool ReadGridValues(std::FILE* file, int nX, int nY, int accuracy, double* out,
                    FrameRowsSeen* seen = nullptr);

}  // namespace kor
