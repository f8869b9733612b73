#pragma once
// The frequency units of the S-matrix viewer's X axis: gigahertz, megahertz,
// kilohertz, hertz (codes 0 to 3) and a unit of the user's (code 4), whose
// factor from hertz and name the list document keeps.

#include <string>

namespace kor {

inline constexpr int kUserXUnitCode = 4;
inline constexpr size_t kMaxUserXUnitName = 99;

class SMatrixXUnits {
 public:
  // The user unit starts with factor 0 and no name.
  SMatrixXUnits() = default;

  // The name is cut to kMaxUserXUnitName characters.
  void SetUserUnit(double factorFromHz, const std::string& name);
  double UserFactor() const { return userFactor_; }

  // Axis name of a code; a code without an entry shows the gigahertz name.
  const std::string& Name(int code) const;
  // World X of a frequency in hertz; a code without an entry is gigahertz.
  double WorldX(int code, double frequencyHz) const;
  // Factor from hertz to the unit, as Home and End use it.
  double Factor(int code) const;

 private:
  double userFactor_ = 0.0;
  std::string userName_;
};

}  // namespace kor
