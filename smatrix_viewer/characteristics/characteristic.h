#pragma once
// The characteristics the S-matrix viewer plots against frequency, computed
// from the complex S value of a point, and the Y axis types that choose them.

#include <complex>
#include <span>

#include "foundation/numbers/truncated_pi.h"

namespace kor {

enum class Characteristic { kVswr, kLossDb, kModulus, kPhaseRad, kPhaseDeg };

struct YTypeEntry {
  int code;
  const char* name;
  Characteristic characteristic;
};

// The Y axis types in the order the view lists them.
std::span<const YTypeEntry> SMatrixYTypes();

// The entry of a Y code; any code without one plots VSWR under "VSWR".
const YTypeEntry& SMatrixYType(int code);

inline constexpr double kDegreesPerRadian = 180 / kPiTruncated;

// Modulus |S|, scaled by the larger part so that large parts do not overflow.
double SModulus(std::complex<double> s);

// Argument of S in (-2pi, 0], clockwise from the positive real axis; 0 for 0.
double SArgument(std::complex<double> s);

// An element the solver has not given yet: a part holds the S-matrix file's
// mark of a value never computed. Such an element is no point of a graph.
bool IsNotComputed(std::complex<double> s);

// The value a file graph plots for S:
//   VSWR (1 + m) / (1 - m), m = |S| taken as 0.9999 within 1e-4 of 1, so
//     |S| = 1 gives 19999 and |S| above 1 a negative VSWR;
//   loss -20 log10 |S| in dB (+inf for S = 0);
//   |S|; the phase SArgument in radians or degrees.
double CharacteristicValue(Characteristic characteristic, std::complex<double> s);

// What an expression graph evaluates for a Y code: the phases of its files
// are taken wrapped into (-2pi, 0] over the user X unit (X code 4) and as
// continuous phases over every other unit.
enum class ExpressionKind {
  kVswr,
  kLossDb,
  kModulus,
  kPhaseRad,
  kPhaseDeg,
  kPhaseRadWrapped,
  kPhaseDegWrapped
};
ExpressionKind ExpressionKindFor(int yCode, int xCode);

}  // namespace kor
