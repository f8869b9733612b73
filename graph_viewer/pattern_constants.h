#pragma once
// Constants of the pattern engine, used exactly as written: the stored
// patterns and the result files depend on these truncated values (pi itself,
// for degrees <-> radians and the grid limits, is kPiTruncated).

#include <numbers>

#include "foundation/numbers/truncated_pi.h"

namespace kor {

namespace pattern {

inline constexpr double kTwoPi = 2 * kPiTruncated;    // wave number, integration, KND and Kip
inline constexpr double k128Pi = 128 * kPiTruncated;  // 64 integration points per radian of k·r
inline constexpr double kLightSpeed = 299792458.0;    // m/s
// The sector test alone uses the full 2π.
inline constexpr double kFullTwoPi = 2 * std::numbers::pi;
inline constexpr double kFullTwoPiLess = 6.283185307178586;
// Smallest normal float: an amplitude below it is zero; the element factor
// outside its sector; KND and Kip before computing.
inline constexpr double kTiny = 1.1754943508222875e-38;
inline constexpr double kSmallestNormalDouble = 2.2250738585072014e-308;
// From this many emitters on the grid result is cached; above it the array
// is large (fixed 1000-angle grid, emitted power, frozen after one pass).
inline constexpr int kLargeArrayThreshold = 400;
inline constexpr int kLargeArrayGridCount = 1000;
inline constexpr int kMinimumIntegrationPoints = 1000;
inline constexpr int kMaximumIntegrationPoints = 4000000;
// Names are kept to this length so that every derived name fits 1000
// characters; lines are read at most 999 characters at a time.
inline constexpr int kNameLimit = 800;
inline constexpr int kLineBuffer = 1000;

}  // namespace pattern

}  // namespace kor
