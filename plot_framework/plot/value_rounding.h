#pragma once
// How far rounding reaches into a plotted value. The values a plot shows are
// computed from source values (an amplitude, a modulus, a complex S) that
// carry a relative rounding; a characteristic y = f(m) passes it on scaled by
// |m dy/dm|, the value's rounding scale. A loss in dB near 0 thus carries the
// rounding of its modulus near 1 (20/ln 10 times it), not a share of itself.

namespace kor {

// How a characteristic passes its source's rounding on.
enum class RoundingCarry {
  kProportional,  // y proportional to its source: |y|
  kDecibel,       // y = 20 log10 m: 20/ln 10
  kVswr,          // y = (1 + m)/(1 - m): |y² - 1|/2
  kPhaseRadians,  // y = arg S: one radian
  kPhaseDegrees,  // the same in degrees
};

// The rounding scale of plotted value y (finite; 0 otherwise).
double RoundingScale(RoundingCarry carry, double y);

}  // namespace kor
