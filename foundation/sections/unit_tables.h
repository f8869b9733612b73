#pragma once
// The unit words of the "#PARM" section and their factors to SI units
// (metres, seconds, hertz, radians, tesla, per cubic metre).

#include <span>

#include "foundation/numbers/truncated_pi.h"

namespace kor {

enum class UnitKind { kLength, kTime, kAngle, kFrequency, kMagnetic, kConcentration };
constexpr int kUnitKindCount = 6;

struct UnitChoice {
  const char* word;
  double factor;
};

// The keyword of the unit line, with its trailing blank ("LONG_UNIT ").
const char* UnitKeyword(UnitKind kind);

// Accepted words of a kind with their factors; the first is the default
// except for lengths (default "mm") and frequencies (default "GHz"), see
// DefaultUnit.
std::span<const UnitChoice> AcceptedUnits(UnitKind kind);

// The word and factor a parameter record starts with.
UnitChoice DefaultUnit(UnitKind kind);

// The words that the refusal message lists (for B and N these include the
// words refused with their own message).
std::span<const char* const> ListedUnitWords(UnitKind kind);

// Degrees to radians as the task files use it.
constexpr double kGradusFactor = kPiTruncated / 180;

}  // namespace kor
