#pragma once
// pi as this system's formulas write it: 3.141592653589, not the full double
// value. Result files, stored patterns and the angle factors of task files
// depend on these digits, so every formula whose numbers reach a file uses
// this constant; code whose numbers reach no file uses std::numbers::pi.

namespace kor {

inline constexpr double kPiTruncated = 3.141592653589;

}  // namespace kor
