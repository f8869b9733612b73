/*
 * Converts frequencies in hertz into X axis values by unit code. Codes 0 to 3 read a fixed table,
 * and any other code except the user code falls back to the table's gigahertz row. The user code
 * uses the factor and name set by SetUserUnit.
 */
#include "smatrix_viewer/characteristics/x_units.h"

namespace kor {

namespace {

struct FixedUnit {
  std::string name;
  double divisor;  // world X is f / divisor
  // Multiplier from hertz, the inverse of divisor; Factor returns it for the fixed codes.
  double factor;
};

const FixedUnit& Fixed(int code) {
  static const FixedUnit kUnits[] = {
      {"Freq GHz", 1e9, 1e-9},
      {"Freq MHz", 1e6, 1e-6},
      {"Freq KHz", 1e3, 1e-3},
      {"Freq Hz", 1.0, 1.0},
  };
  return code >= 0 && code < 4 ? kUnits[code] : kUnits[0];
}

}  // namespace

void SMatrixXUnits::SetUserUnit(double factorFromHz, const std::string& name) {
  userFactor_ = factorFromHz;
  userName_ = name.substr(0, kMaxUserXUnitName);
}

const std::string& SMatrixXUnits::Name(int code) const {
  return code == kUserXUnitCode ? userName_ : Fixed(code).name;
}

double SMatrixXUnits::WorldX(int code, double frequencyHz) const {
  if (code == kUserXUnitCode) return frequencyHz * userFactor_;
  return frequencyHz / Fixed(code).divisor;
}

double SMatrixXUnits::Factor(int code) const {
  return code == kUserXUnitCode ? userFactor_ : Fixed(code).factor;
}

}  // namespace kor
