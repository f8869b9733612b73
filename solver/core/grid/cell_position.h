#pragma once
// Cell position of a coordinate, as the block builders compute it:
// (x - X_MIN) / DELTA + 0.5 (or another offset), truncated toward zero.
// A position of 2147483647.0 or more in magnitude, or not a number, fits no
// 32-bit cell index.

namespace kor::core {

inline bool TruncateCellPosition(double position, int& cell) {
  if (!(position > -2147483647.0 && position < 2147483647.0)) return false;
  cell = static_cast<int>(position);
  return true;
}

}  // namespace kor::core
